// The create command on the main window: confirmation, the folder checks, and
// the conversion run with the status label, the progress bar, the hourglass
// and the window kept alive between entries.
#include "app/TForm1.h"

#include "favorites/ScanList.h"
#include "pages/Conversion.h"
#include "pages/Texts.h"
#include "platform/ErrorGuard.h"
#include "platform/MessageBox.h"
#include "platform/SystemError.h"
#include "platform/UiSetup.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

namespace texts = pages::texts;
using msgbox::Answer;
using msgbox::Buttons;
using msgbox::Icon;

// The window's side of a run: the stage in the status label, the progress
// bar, and pending events processed between entries: after an entry, once at
// least kEventInterval has passed since they were last processed. So the
// window stays painted and answers input, while a run over many entries does
// not spend most of its time looking for events that are not there.
constexpr qint64 kEventInterval = 10; // milliseconds

class WindowObserver : public pages::RunObserver {
public:
    explicit WindowObserver(TForm1& form, const bool& closeRequested)
        : m_form(form), m_closeRequested(closeRequested)
    {
        m_sinceEvents.start();
    }
    void EnterStage(pages::RunStage stage) override
    {
        if (stage == pages::RunStage::Scanning) {
            m_form.lblSTS->setText(ui::ToQt(texts::StatusScanning()));
            // The window is painted whole before the scan: the confirmation
            // box that just closed leaves no trace, and the status shows.
            QCoreApplication::processEvents();
            m_form.repaint();
        } else if (stage == pages::RunStage::Converting) {
            m_form.lblSTS->setText(ui::ToQt(texts::StatusConverting()));
            m_sinceEvents.start();
        }
    }
    void Progress(int percent) override { m_form.ProgressBar1->setValue(percent); }
    bool AfterEntry() override
    {
        if (m_sinceEvents.hasExpired(kEventInterval)) {
            QCoreApplication::processEvents();
            m_sinceEvents.start();
        }
        return !m_closeRequested;
    }

private:
    TForm1& m_form;
    const bool& m_closeRequested;
    QElapsedTimer m_sinceEvents;
};

} // namespace

void TForm1::cmdEXECClick()
{
    if (m_running || !cmdEXEC->isEnabled())
        return;
    if (msgbox::Show(texts::Confirm(),
                     texts::ConfirmCaption(), Icon::Information, Buttons::OkCancel)
        != Answer::Ok)
        return;
    settings::SettingsRecord record = Record();
    switch (pages::CheckFolders(record)) {
    case pages::FolderCheck::FavoritesFolderInvalid:
        msgbox::Show(texts::FavoritesFolderInvalid(),
                     texts::ErrorCaption(), Icon::Error, Buttons::Ok);
        txtOKINI->setFocus();
        return;
    case pages::FolderCheck::OutputFolderInvalid:
        msgbox::Show(texts::OutputFolderInvalid(), texts::ErrorCaption(),
                     Icon::Error, Buttons::Ok);
        txtLINKDIR->setFocus();
        return;
    case pages::FolderCheck::Ok:
        break;
    }
    RunConversion(record);
}

void TForm1::mnuEXECClick()
{
    cmdEXECClick();
}

void TForm1::SetAvailable()
{
    errors::RestoreCursor();
    cmdEXEC->setEnabled(true);
    mnuEXEC->setEnabled(true);
    m_running = false;
}

void TForm1::SetIdle()
{
    SetAvailable();
    ProgressBar1->setValue(0);
    lblSTS->setText(QString());
}

void TForm1::RunConversion(const settings::SettingsRecord& record)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    cmdEXEC->setEnabled(false);
    mnuEXEC->setEnabled(false);
    m_running = true;
    m_closeRequested = false;

    WindowObserver observer(*this, m_closeRequested);
    pages::RunResult result;
    try {
        result = pages::Convert(record, *lstPATH, observer);
    } catch (...) {
        // Any other failure ends the run; the window goes back to idle and
        // the default error report shows it.
        SetIdle();
        if (m_closeRequested)
            close();
        throw;
    }

    switch (result.kind) {
    case pages::RunResult::Kind::Stopped:
        SetIdle();
        close();
        return;
    case pages::RunResult::Kind::NoLinks:
        m_running = false;
        msgbox::Show(texts::NoLinks(),
                     texts::NoLinksCaption(), Icon::Information, Buttons::Ok);
        SetIdle();
        break;
    case pages::RunResult::Kind::CreateFailed:
        m_running = false;
        errors::ShowSystemErrorReport(syserr::MessageText(result.error));
        SetIdle();
        break;
    case pages::RunResult::Kind::ReadFailed:
        m_running = false;
        errors::ShowSystemErrorReport(result.failedPath + "\r\n\r\n"
                                      + syserr::MessageText(result.error));
        SetIdle();
        break;
    case pages::RunResult::Kind::Written:
        // The status and the full bar stay while the question is up.
        lblSTS->setText(ui::ToQt(texts::StatusDone()));
        SetAvailable();
        if (msgbox::Show(texts::Completed(),
                         texts::CompletedCaption(), Icon::Information, Buttons::OkCancel)
            == Answer::Ok)
            mnuBROWSClick();
        SetIdle();
        break;
    }
    if (m_closeRequested)
        close();
}
