// A form of the program that is shown modally over the main window: a client
// area of fixed size inside a single fixed border, no minimise or maximise
// box, no key bound to Esc (only the title bar's close box closes it without
// a button), and a test hook that answers the next modal shows from inside
// their real modal loop.
#pragma once

#include "platform/AnswerQueue.h"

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

// Tests: the next modal shows, of any form, take the answers pushed here, in
// order.
AnswerQueue<Answer>& Answers();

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
