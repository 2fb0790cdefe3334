// A process that may open only so many more descriptors, for as long as the
// object lives: the soft limit of open files is set just above the lowest
// free descriptor, and set back at the end.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

namespace testing_support {

class DescriptorLimit {
public:
    // `more`: how many descriptors may still be opened (0: none).
    explicit DescriptorLimit(int more)
    {
        m_set = ::getrlimit(RLIMIT_NOFILE, &m_saved) == 0;
        const int lowestFree = ::dup(0);
        if (!m_set || lowestFree < 0) {
            m_set = false;
            return;
        }
        ::close(lowestFree);
        struct rlimit tight = m_saved;
        tight.rlim_cur = static_cast<rlim_t>(lowestFree + more);
        m_set = ::setrlimit(RLIMIT_NOFILE, &tight) == 0;
    }
    ~DescriptorLimit() { Lift(); }
    DescriptorLimit(const DescriptorLimit&) = delete;
    DescriptorLimit& operator=(const DescriptorLimit&) = delete;

    // False when the limit could not be set.
    bool set() const { return m_set; }
    // The old limit again, before the object's end.
    void Lift()
    {
        if (m_set)
            ::setrlimit(RLIMIT_NOFILE, &m_saved);
        m_set = false;
    }

private:
    struct rlimit m_saved {};
    bool m_set = false;
};

} // namespace testing_support
