#include "gui/ModalForm.h"

#include "gui/UiSetup.h"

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

int Exec(QDialog& dialog)
{
    if (std::optional<Answer> answer = Answers().Take()) {
        // Queued now, run by the modal loop that exec() starts once the
        // dialog is shown.
        QPointer<QDialog> shown(&dialog);
        QTimer::singleShot(0, &dialog, [shown, answer = std::move(*answer)] {
            answer(*shown);
            if (shown && shown->isVisible())
                shown->reject();
        });
    }
    return dialog.exec();
}

QPoint ClientPosition(QPoint frameTarget, const QRect& ownFrame, const QRect& ownClient,
                      const QRect& mainFrame, const QRect& mainClient)
{
    const QPoint own = ownClient.topLeft() - ownFrame.topLeft();
    const QPoint offset = own.isNull() ? mainClient.topLeft() - mainFrame.topLeft() : own;
    return frameTarget + offset;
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
    return modal::Exec(*this);
}

void ModalForm::PlaceRelativeToMainWindow(int dx, int dy)
{
    // The frame's own place: a form that was never shown has no frame yet,
    // and a move would put its client area where its frame belongs.
    if (!m_mainWindow)
        return;
    const QPoint target = m_mainWindow->frameGeometry().topLeft() + QPoint(dx, dy);
    setGeometry(QRect(modal::ClientPosition(target, frameGeometry(), geometry(),
                                            m_mainWindow->frameGeometry(),
                                            m_mainWindow->geometry()),
                      size()));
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
