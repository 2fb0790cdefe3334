// The viewing commands of the main window: the result in the browser, the
// pages in the text editor, and the help page.
#include "app/TForm1.h"

#include "gui/ErrorGuard.h"
#include "gui/UiSetup.h"
#include "pages/RunMessages.h"
#include "viewing/ResultPages.h"

#include <QLineEdit>

namespace {

// A page that has no path (an empty output folder: the original's range
// error) is told by the default error report, and nothing is opened.
void TellNoPath(const errors::Error& error)
{
    errors::ShowDefaultErrorReport(pages::Tell(error, pages::Request()).windowText);
}

} // namespace

void TForm1::mnuBROWSClick()
{
    const errors::Expected<AnsiString> path = viewing::BrowserPagePath(Record());
    if (!path)
        return TellNoPath(path.error());
    // A browser that cannot be started is reported with the system's reason.
    errors::ReportLaunch(viewing::OpenInBrowser(*path));
}

void TForm1::ShowInNotepad(const AnsiString& fileName)
{
    const errors::Expected<AnsiString> path = viewing::NotepadPagePath(Record(), fileName);
    if (!path)
        return TellNoPath(path.error());
    errors::ReportLaunch(viewing::OpenInNotepad(*path));
}

void TForm1::mnuMOKUJIDISPClick()
{
    ShowInNotepad(ui::FromQt(txtLINKIDXFILE->text()));
}

void TForm1::mnuLINEDISPClick()
{
    ShowInNotepad(ui::FromQt(txtLINKFILE->text()));
}

void TForm1::mnuFRAMEDISPClick()
{
    ShowInNotepad(ui::FromQt(txtFRAME->text()));
}

void TForm1::mnuHELPDISPClick()
{
    errors::ReportLaunch(viewing::OpenHelp());
}
