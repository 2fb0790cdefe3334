/*
 * Builds a message box, runs it modally and reduces its result to an Answer. Show hands the box to
 * modal::Exec, so it draws on the same answer queue as the program's other modal windows.
 * SetNextAnswers fills that queue with Press functions, and while it holds any, Show also records
 * what each box was asked to display.
 */
#include "gui/MessageBox.h"

#include "gui/UiSetup.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace msgbox {
namespace {

// Becomes null by itself when the window is destroyed, so a later Show gets a box without a parent
// instead of a dangling pointer.
QPointer<QWidget> g_mainWindow;
std::vector<Shown> g_recorded;

} // namespace

int CaptionWidth(const QString& caption)
{
    QFont bold = ui::FormFont();
    bold.setBold(true);
    // Room for the window icon and three title bar buttons.
    constexpr int kTitleBarAllowance = 120;
    // A caption 200 pixels wide gives 200 * 5 / 4 + 120 = 370. Multiplying before dividing keeps
    // the integer rounding loss below one pixel.
    return QFontMetrics(bold).horizontalAdvance(caption) * 5 / 4 + kTitleBarAllowance;
}

Answer Show(const AnsiString& text, const AnsiString& caption, Icon icon, Buttons buttons,
            QWidget* owner)
{
    // Has to be tested before modal::Exec, which takes the answer off the queue: with one answer
    // queued, the queue is already empty by the time the box is up.
    if (!modal::Answers().Empty())
        g_recorded.push_back({text, caption, icon, buttons});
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
    // The box is at least as wide as its caption needs in the title bar
    // (drawn in a bold face by most window managers), beside the window
    // manager's icon and buttons.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(CaptionWidth(box.windowTitle()), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    const int result = modal::Exec(box);
    if (buttons == Buttons::Ok)
        return Answer::Ok;
    // Anything but OK counts as Cancel, including the plain reject() that modal::Exec uses on a
    // box its answer left open.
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

modal::Answer Press(Answer answer)
{
    // button() returns null for a button the box lacks: Press(Answer::Cancel) on an OK-only box
    // clicks nothing, and modal::Exec then rejects the box.
    return [answer](QDialog& dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(&dialog))
            if (QAbstractButton* button = box->button(answer == Answer::Ok ? QMessageBox::Ok
                                                                           : QMessageBox::Cancel))
                button->click();
    };
}

void SetNextAnswers(const std::vector<Answer>& answers)
{
    modal::Answers().Clear();
    for (Answer answer : answers)
        modal::Answers().Push(Press(answer));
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
    return !modal::Answers().Empty();
}

} // namespace msgbox
