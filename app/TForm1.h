// The main window: every control with its given name, the menu bar, the
// layout switch, the settings record's seven detailed settings, and the
// handlers of every command.
#pragma once

#include "platform/AnsiString.h"
#include "settings/SettingsRecord.h"

#include <QMainWindow>

#include <optional>
#include <string>

class BrowserMenu;
class WatchService;
class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class RunBeside;
class TFolderDialog;
class TForm2;
class TForm3;

namespace pages {
class ScanList;
}
namespace pages {
struct Request;
}

class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    // `settingsFile` replaces the settings file path that the executable's
    // own path gives (tests use it).
    explicit TForm1(std::optional<std::string> settingsFile = std::nullopt,
                    QWidget* parent = nullptr);
    ~TForm1() override;

    // The seven detailed settings, in their order of declaration; the
    // detailed settings dialog edits them as one record.
    settings::DetailedSettings detail;
    AnsiString& strIMFORMAT = detail.strIMFORMAT;
    AnsiString& strMFORMAT = detail.strMFORMAT;
    AnsiString& strLFORMAT = detail.strLFORMAT;
    AnsiString& strTARGET = detail.strTARGET;
    AnsiString& strFRAME1 = detail.strFRAME1;
    AnsiString& strFRAME2 = detail.strFRAME2;
    AnsiString& strSTYLE = detail.strSTYLE;
    // The layout number (0 single list, 1 left/right, 2 top/bottom frames).
    int nFORMAT = 0;
    AnsiString strFAVORITEDIR;
    AnsiString strINIFILE;

    // The two dialogs that live as long as the main window.
    TForm2* Form2 = nullptr;
    TForm3* Form3 = nullptr;

    // Controls.
    QFrame* Bevel1;
    QLabel* lblOKINI;
    QLineEdit* txtOKINI;
    QPushButton* cmdFAVORITEDIR;
    QFrame* Panel1;
    QLabel* Label1;
    QGroupBox* GroupFORMAT;
    QLabel* Image1;
    QLabel* Image2;
    QLabel* Image3;
    QRadioButton* optFORMAT1;
    QRadioButton* optFORMAT2;
    QRadioButton* optFORMAT3;
    QGroupBox* GroupFILE;
    QLabel* Label4;
    QLineEdit* txtLINKDIR;
    QPushButton* cmdSAVEDIR;
    QLabel* Label2;
    QLineEdit* txtLINKIDXFILE;
    QLabel* Label3;
    QLineEdit* txtLINKFILE;
    QLabel* Label5;
    QLineEdit* txtFRAME;
    QProgressBar* ProgressBar1;
    QLabel* lblSTS;
    QPushButton* cmdDETAIL;
    QPushButton* cmdEXEC;
    QPushButton* cmdEXIT;

    // Menu bar.
    QMenu* mnuFILE;
    QAction* mnuFAVORITE;
    QAction* mnuSAVEDIR;
    QAction* mnuBOOKMARK;
    // The browsers' bookmarks: one entry per browser found, which puts its
    // bookmark file into the Favorites folder's edit.
    QMenu* mnuBROWSER;
    BrowserMenu* browsers;
    // Several browsers chosen at once (the submenu's entry for several):
    // read into one set of pages while the field holds the first one's file.
    std::vector<settings::SettingsRecord::Browser> severalBrowsers;
    // The view menu's command that turns the watch's user service on and off.
    WatchService* watchService;
    QAction* mnuLINE01;
    QAction* mnuEXEC;
    QAction* mnuLINE02;
    QAction* mnuDETAIL;
    QAction* mnuLINE03;
    QAction* mnuEXIT;
    QMenu* mnuVIEW;
    QAction* mnuBROWS;
    QMenu* mnuNOTEPAD;
    QAction* mnuMOKUJIDISP;
    QAction* mnuLINEDISP;
    QAction* mnuFRAMEDISP;
    // A bookmark file's links in the file's order (checkable).
    QAction* mnuFILEORDER;
    // The modern page (checkable) and the command that asks for its title.
    QAction* mnuMODERN;
    QAction* mnuTITLE;
    AnsiString pageTitle;
    QMenu* mnuHELP;
    QAction* mnuHELPDISP;
    QAction* mnuVER;

    // The hidden scan list and the folder picker.
    pages::ScanList* lstPATH;
    TFolderDialog* fdlg1;

    // Settings.
    void LoadSettings();
    void SaveSettings();
    // The settings record as the window holds it now.
    settings::SettingsRecord Record() const;

    // Centring: the position of an outer size on a screen, truncated toward zero.
    static QPoint CentredPosition(const QSize& outer, const QRect& screen);

    // True while a conversion run is under way.
    bool Running() const { return m_running; }
    // Waits at most `milliseconds` for a run's thread to end (after the
    // window has closed during a run); true when none is left.
    bool WaitForRunThread(int milliseconds);

signals:
    // A run has ended and the window is idle again (its last question answered).
    void runEnded();

public slots:
    void FormCreate();
    void optFORMATClick();
    void mnuFAVORITEClick();
    void cmdFAVORITEDIRClick();
    void mnuSAVEDIRClick();
    void cmdSAVEDIRClick();
    void mnuBOOKMARKClick();
    void cmdEXECClick();
    void mnuEXECClick();
    void mnuDETAILClick();
    void cmdDETAILClick();
    void mnuTITLEClick();
    void mnuSEVERALClick();
    // Takes the browsers' bookmark files `files` (named `names`) as the
    // source: the first in the field; several read together.
    void ChooseBrowsers(const QStringList& files, const QStringList& names);
    void mnuEXITClick();
    void cmdEXITClick();
    void mnuBROWSClick();
    void mnuMOKUJIDISPClick();
    void mnuLINEDISPClick();
    void mnuFRAMEDISPClick();
    void mnuHELPDISPClick();
    void mnuVERClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void FormClose();
    // Centres the window on the primary screen by its outer size.
    void Centre();
    void BuildControls();
    void BuildMenu();
    void ShowInNotepad(const AnsiString& fileName);
    // Before a run: an output folder that is not there is made, the first
    // start's own without a question, any other after the user agrees.
    // False when the run is not to start.
    bool OutputFolderReady(const pages::Request& request);
    // The window's side of a run on its thread: the stage, the bar, and at
    // the end the questions and reports.
    void ConnectRun();
    void RunStageEntered(int stage);
    void RunFinished();
    // The window closes during a run: the run is asked to stop, and what it
    // still reports is not shown.
    void StopRun();
    // The run is over: normal pointer, create command available.
    void SetAvailable();
    // Back to idle: SetAvailable, progress 0, empty status.
    void SetIdle();

    RunBeside* m_run = nullptr;
    bool m_running = false;
    bool m_closed = false;
    bool m_centredOnFrame = false;
};
