// The create command on the main window: the confirmation, then the run on a
// thread of its own beside the window (the checks, the scan, the conversion,
// the writing), with the status label, the progress bar and the hourglass;
// at its end the specified questions and reports.
#include "app/TForm1.h"

#include "app/RunBeside.h"
#include "pages/ScanList.h"
#include "pages/Conversion.h"
#include "pages/Request.h"
#include "pages/Texts.h"
#include "gui/ErrorGuard.h"
#include "gui/FormControls.h"
#include "gui/MessageBox.h"
#include "platform/ShiftJis.h"
#include "platform/SystemError.h"
#include "gui/UiSetup.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

namespace texts = pages::texts;
using msgbox::Answer;
using msgbox::Buttons;
using msgbox::Icon;

} // namespace

void TForm1::cmdEXECClick()
{
    if (m_running || !cmdEXEC->isEnabled())
        return;
    if (msgbox::Show(texts::Confirm(),
                     texts::ConfirmCaption(), Icon::Information, Buttons::OkCancel)
        != Answer::Ok)
        return;
    // The run takes the settings as they are now; a change made while it
    // goes applies to the next run.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    cmdEXEC->setEnabled(false);
    mnuEXEC->setEnabled(false);
    m_running = true;
    *lstPATH = pages::ScanList();
    m_run->Start(pages::RequestOf(Record()));
}

void TForm1::mnuEXECClick()
{
    cmdEXECClick();
}

void TForm1::ConnectRun()
{
    connect(m_run, &RunBeside::stageEntered, this,
            [this](int stage) { errors::Guarded([this, stage] { RunStageEntered(stage); }); });
    connect(m_run, &RunBeside::progressed, this, [this](int percent) {
        if (!m_closed)
            ProgressBar1->setValue(percent);
    });
    // Another run writes into the same output folder: this one waits for it.
    connect(m_run, &RunBeside::waitingForOutputFolder, this, [this] {
        if (!m_closed)
            lblSTS->setText(ui::ToQt(texts::StatusWaiting()));
    });
    form::OnSignal(m_run, &RunBeside::finished, this, &TForm1::RunFinished);
}

void TForm1::RunStageEntered(int stage)
{
    if (m_closed)
        return;
    if (stage == static_cast<int>(pages::RunStage::Scanning)) {
        // The scan cannot tell how far it is: the bar shows that work goes on.
        lblSTS->setText(ui::ToQt(texts::StatusScanning()));
        ProgressBar1->setRange(0, 0);
        // Painted whole at once: the confirmation box that just closed
        // leaves no trace, and the status shows.
        repaint();
    } else {
        lblSTS->setText(ui::ToQt(texts::StatusConverting()));
        ProgressBar1->setRange(0, 100);
    }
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
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    lblSTS->setText(QString());
}

void TForm1::StopRun()
{
    m_run->Stop();
    m_closed = true;
    SetIdle();
}

bool TForm1::WaitForRunThread(int milliseconds)
{
    return m_run->Wait(milliseconds);
}

void TForm1::RunFinished()
{
    if (m_closed)
        return;
    *lstPATH = m_run->TakeList();
    // Told whatever happens next: the window is idle again at the end.
    struct Ended {
        TForm1* form;
        ~Ended()
        {
            form->SetIdle();
            emit form->runEnded();
        }
    } ended{this};

    if (!m_run->failure().empty())
        throw errors::Failure(m_run->failure());
    for (const errors::Error& warning : m_run->warnings())
        if (warning.kind == errors::Kind::Truncated)
            msgbox::Show(sjis::FromFileName(warning.path) + "\r\n\r\n" + texts::Truncated(),
                         texts::WarningCaption(), Icon::Warning, Buttons::Ok);
    const errors::Error& error = m_run->error();
    const AnsiString path = sjis::FromFileName(error.path);
    using errors::Kind;
    switch (error.kind) {
    case Kind::FavoritesFolderInvalid:
    case Kind::NotBookmarks:
    case Kind::Damaged:
    case Kind::NoBrowser:
    case Kind::NotARegularFile:
    case Kind::TooDeep:
    case Kind::OutputFolderInvalid: {
        // Nothing has changed: the window is idle before the box shows.
        SetIdle();
        const bool source = error.kind != Kind::OutputFolderInvalid;
        // A file given as the source is named, with what is wrong with it.
        const AnsiString text = error.kind == Kind::NotBookmarks      ? path + "\r\n\r\n" + texts::NotBookmarks()
                                : error.kind == Kind::Damaged         ? path + "\r\n\r\n" + texts::Damaged()
                                : error.kind == Kind::NotARegularFile ? path + "\r\n\r\n" + texts::NotARegularFile()
                                : error.kind == Kind::TooDeep         ? path + "\r\n\r\n" + texts::TooDeep()
                                : source                              ? texts::FavoritesFolderInvalid()
                                                                      : texts::OutputFolderInvalid();
        msgbox::Show(text, texts::ErrorCaption(), Icon::Error, Buttons::Ok);
        (source ? txtOKINI : txtLINKDIR)->setFocus();
        break;
    }
    case Kind::NoLinks:
        msgbox::Show(texts::NoLinks(), texts::NoLinksCaption(), Icon::Information, Buttons::Ok);
        break;
    case Kind::CreateFailed:
        errors::ShowSystemErrorReport(syserr::MessageText(error.system));
        break;
    case Kind::SameFile:
        // Nothing has been read or written.
        SetIdle();
        msgbox::Show(path + "\r\n\r\n" + texts::ExportIsAPage(), texts::ErrorCaption(), Icon::Error,
                     Buttons::Ok);
        break;
    case Kind::SourceUnreadable:
    case Kind::ReadFailed:
        errors::ShowSystemErrorReport(path + "\r\n\r\n" + syserr::MessageText(error.system));
        break;
    case Kind::WriteFailed:
        // A page that was created but could not be written whole.
        throw errors::Failure(path + ": " + syserr::MessageText(error.system));
    case Kind::ListFull:
        throw errors::Failure(texts::ListFull());
    case Kind::OutOfMemory:
        throw errors::Failure(errors::OutOfMemoryText());
    case Kind::Truncated: // warnings: shown above, or passed over in silence
    case Kind::Denied:
    case Kind::Stopped:
        break;
    case Kind::None:
        // The status and the full bar stay while the question is up.
        lblSTS->setText(ui::ToQt(texts::StatusDone()));
        SetAvailable();
        if (msgbox::Show(texts::Completed(), texts::CompletedCaption(), Icon::Information,
                         Buttons::OkCancel)
            == Answer::Ok)
            mnuBROWSClick();
        break;
    }
}
