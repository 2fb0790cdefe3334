/*
 * Runs modal Qt message boxes, or answers them from a queue before a widget is built. While the
 * queue holds an answer, Show records its arguments and takes the front one; with the queue empty
 * it runs a real box and records nothing. Queue, record and main window are process-wide, so
 * leftovers of one test reach the next.
 */
#include "platform/MessageBox.h"

#include "platform/UiSetup.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <deque>

namespace msgbox {
namespace {

// Turns null when the window is destroyed, so a later box has no owner.
QPointer<QWidget> g_mainWindow;
std::deque<Answer> g_answers;
std::vector<Shown> g_recorded;

} // namespace

Answer Show(const AnsiString& text, const AnsiString& caption, Icon icon, Buttons buttons,
            QWidget* owner)
{
    if (!g_answers.empty()) {
        g_recorded.push_back({text, caption, icon, buttons});
        const Answer answer = g_answers.front();
        g_answers.pop_front();
        return answer;
    }
    QMessageBox box(owner ? owner : g_mainWindow.data());
    box.setWindowTitle(ui::ToQt(caption));
    QString body = ui::ToQt(text);
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box.setText(body);
    switch (icon) {
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Icon::None:
        break;
    }
    if (buttons == Buttons::OkCancel) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
    }
    const int result = box.exec();
    // With Ok as the only button, closing the box by any way gives Ok; Cancel can come only from
    // an OkCancel box.
    if (buttons == Buttons::Ok)
        return Answer::Ok;
    return result == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
}

void SetMainWindow(QWidget* window)
{
    g_mainWindow = window;
}

QWidget* MainWindow()
{
    return g_mainWindow.data();
}

void SetNextAnswers(std::vector<Answer> answers)
{
    // Replaces what is still queued, whereas SetNextAnswer appends.
    g_answers.assign(answers.begin(), answers.end());
}

void SetNextAnswer(Answer answer)
{
    g_answers.push_back(answer);
}

const std::vector<Shown>& Recorded()
{
    return g_recorded;
}

void ClearRecorded()
{
    g_recorded.clear();
}

bool Answering()
{
    return !g_answers.empty();
}

} // namespace msgbox
