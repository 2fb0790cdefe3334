// The create command on the main window: the confirmation, then the run on a
// thread of its own beside the window (the checks, the scan, the conversion,
// the writing), with the status label, the progress bar and the hourglass;
// at its end the specified questions and reports.
#include "app/TForm1.h"

#include "app/RunBeside.h"
#include "pages/ScanList.h"
#include "pages/Conversion.h"
#include "pages/Request.h"
#include "pages/RunMessages.h"
#include "app/WindowTexts.h"
#include "gui/ErrorGuard.h"
#include "gui/FormControls.h"
#include "gui/MessageBox.h"
#include "platform/AnsiString.h"
#include "platform/MakeFolders.h"
#include "platform/Places.h"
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

namespace texts = windowtexts;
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
    const pages::Request request = pages::RequestOf(Record());
    if (!OutputFolderReady(request))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    cmdEXEC->setEnabled(false);
    mnuEXEC->setEnabled(false);
    m_running = true;
    *lstPATH = pages::ScanList();
    m_run->Start(request);
}

bool TForm1::OutputFolderReady(const pages::Request& request)
{
    const std::string folder = ansi::Trim(request.outputFolder);
    if (!request.makePages || !folders::Missing(folder))
        return true;
    // The first start's own folder is made without a word; a folder typed
    // or chosen is made only when the user says so.
    if (folder != sjis::ToFileName(places::DefaultOutputFolder())
        && msgbox::Show(ui::FromQt(tr("保存先ﾌｫﾙﾀﾞ %1 はありません。\r\n\r\n作成しますか？")
                                       .arg(ui::ToQt(sjis::FromFileName(folder)))),
                        texts::ConfirmCaption(), Icon::Question, Buttons::OkCancel)
               != Answer::Ok) {
        txtLINKDIR->setFocus();
        return false;
    }
    if (const errors::Error made = folders::MakeFolders(folder)) {
        errors::ShowSystemErrorReport(syserr::MessageText(made.system) + "\r\n\r\n" + sjis::FromFileName(folder));
        return false;
    }
    return true;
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
    const pages::Request& request = m_run->request();
    for (const errors::Error& warning : m_run->warnings())
        if (const pages::Told told = pages::Tell(warning, request); told.shown == pages::Shown::Box)
            msgbox::Show(told.windowText, told.caption, Icon::Warning, Buttons::Ok);
    const errors::Error& error = m_run->error();
    const pages::Told told = pages::Tell(error, request);
    if (!error) {
        // The status and the full bar stay while the question is up.
        lblSTS->setText(ui::ToQt(windowtexts::StatusDone()));
        SetAvailable();
        if (msgbox::Show(told.windowText, told.caption, Icon::Information, Buttons::OkCancel) == Answer::Ok)
            mnuBROWSClick();
        return;
    }
    // Nothing has changed: the window is idle before the box shows.
    if (told.beforeAnyChange)
        SetIdle();
    switch (told.shown) {
    case pages::Shown::Box:
        msgbox::Show(told.windowText, told.caption,
                     told.severity == pages::Severity::Error ? Icon::Error : Icon::Information, Buttons::Ok);
        break;
    case pages::Shown::SystemReport:
        errors::ShowSystemErrorReport(told.windowText);
        break;
    case pages::Shown::DefaultReport:
        throw errors::Failure(told.windowText);
    case pages::Shown::Nothing:
        break;
    }
    if (told.field == pages::Field::Source)
        txtOKINI->setFocus();
    else if (told.field == pages::Field::Output)
        txtLINKDIR->setFocus();
}
