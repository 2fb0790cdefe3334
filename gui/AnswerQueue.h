// The queue behind a test hook that answers modal windows: answers are taken
// in the order they were given, each by the next window that is shown.
#pragma once

#include <deque>
#include <optional>
#include <utility>

template <typename Answer>
class AnswerQueue {
public:
    void Push(Answer answer) { m_answers.push_back(std::move(answer)); }
    bool Empty() const { return m_answers.empty(); }
    void Clear() { m_answers.clear(); }
    // The next answer, none when nothing is queued.
    std::optional<Answer> Take()
    {
        if (m_answers.empty())
            return std::nullopt;
        Answer answer = std::move(m_answers.front());
        m_answers.pop_front();
        return answer;
    }

private:
    std::deque<Answer> m_answers;
};
