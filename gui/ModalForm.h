// A form of the program that is shown modally over the main window: a client
// area of fixed size inside a single fixed border, no minimise or maximise
// box, no key bound to Esc (only the title bar's close box closes it without
// a button), and a test hook that answers the next modal shows from inside
// their real modal loop.
#pragma once

#include "gui/AnswerQueue.h"

#include <QDialog>

#include <functional>

class QShowEvent;
class QKeyEvent;

namespace modal {

// What a scripted answer does with a form while it is shown modally: it runs
// once the form is up (its FormShow done) and normally closes it through one
// of its buttons. A form that the answer leaves open is then closed as by
// its title bar's close box, so a test never hangs in a modal loop.
using Answer = std::function<void(QDialog& form)>;

// Tests: the next modal shows, of any form or message box, take the answers
// pushed here, in order.
AnswerQueue<Answer>& Answers();

// Runs `dialog` modally and returns its result. When an answer is queued, the
// dialog takes it: the answer runs inside the modal loop once the dialog is
// up, and a dialog it leaves open is then closed as by its close box.
int Exec(QDialog& dialog);

// Where a form's client area goes so that its outer frame's top-left corner
// lands on `frameTarget`: the frame's offset is the form's own once it has
// had a frame (`ownFrame` differs from `ownClient`), else that of the main
// window, whose decorations a form that was never shown will get too.
QPoint ClientPosition(QPoint frameTarget, const QRect& ownFrame, const QRect& ownClient,
                      const QRect& mainFrame, const QRect& mainClient);

} // namespace modal

class ModalForm : public QDialog {
    Q_OBJECT

public:
    // `mainWindow` owns the form; `caption` is the window title.
    ModalForm(QWidget* mainWindow, const QString& caption, int clientWidth, int clientHeight);

    // Shows the form modally and returns when it has been closed: 1 after an
    // accepting close, 0 otherwise. Callers may ignore the result.
    int ShowModal();

    QWidget* MainWindow() const { return m_mainWindow; }

public slots:
    // Runs every time the form is shown, before it appears.
    virtual void FormShow() = 0;

protected:
    // Puts the form's top-left corner `dx`, `dy` pixels right of and below
    // the main window's top-left corner (screen coordinates, frames included).
    void PlaceRelativeToMainWindow(int dx, int dy);

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* m_mainWindow;
};
