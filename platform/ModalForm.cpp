#include "platform/ModalForm.h"

#include "platform/UiSetup.h"

#include <QKeyEvent>
#include <QPointer>
#include <QShowEvent>
#include <QTimer>

namespace modal {

AnswerQueue<Answer>& Answers()
{
    static AnswerQueue<Answer> answers;
    return answers;
}

} // namespace modal

ModalForm::ModalForm(QWidget* mainWindow, const QString& caption, int clientWidth,
                     int clientHeight)
    : QDialog(mainWindow, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                              | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_mainWindow(mainWindow)
{
    setWindowTitle(caption);
    setFont(ui::FormFont());
    setFixedSize(clientWidth, clientHeight);
    setSizeGripEnabled(false);
}

int ModalForm::ShowModal()
{
    if (std::optional<modal::Answer> answer = modal::Answers().Take()) {
        // Queued now, run by the modal loop that exec() starts once the form
        // is shown.
        QPointer<ModalForm> self(this);
        QTimer::singleShot(0, this, [self, answer = std::move(*answer)] {
            answer(*self);
            if (self && self->isVisible())
                self->reject();
        });
    }
    return exec();
}

void ModalForm::PlaceRelativeToMainWindow(int dx, int dy)
{
    if (m_mainWindow)
        move(m_mainWindow->pos() + QPoint(dx, dy));
}

void ModalForm::showEvent(QShowEvent* event)
{
    // A show of the window itself, not one that only restores it.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void ModalForm::keyPressEvent(QKeyEvent* event)
{
    // No button of these forms answers Esc: the key does nothing.
    if (event->matches(QKeySequence::Cancel) || event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
