// The viewing commands of the main window: the result in the browser, the
// pages in the text editor, and the help page.
#include "app/TForm1.h"

#include "gui/ErrorGuard.h"
#include "gui/UiSetup.h"
#include "viewing/ResultPages.h"

#include <QLineEdit>

void TForm1::mnuBROWSClick()
{
    const settings::SettingsRecord record = Record();
    // The path is built before the command's own guard: an empty output
    // folder is a range error for the default error report.
    const AnsiString path = viewing::BrowserPagePath(record);
    // A browser that cannot be started is reported with the system's reason.
    errors::ReportLaunch(viewing::OpenInBrowser(path));
}

void TForm1::ShowInNotepad(const AnsiString& fileName)
{
    errors::ReportLaunch(viewing::OpenInNotepad(viewing::NotepadPagePath(Record(), fileName)));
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
