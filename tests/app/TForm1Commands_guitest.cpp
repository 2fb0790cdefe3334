// The main window's commands on the offscreen platform, the modal boxes and
// dialogs answered through their hooks and every launch recorded: the
// conversion run with its endings, the viewing commands, the folder commands
// and the detailed settings dialog.
#include "app/TForm1.h"

#include "pages/ScanList.h"
#include "folderpicker/FolderDialog.h"
#include "platform/Launcher.h"
#include "platform/Places.h"
#include "gui/MessageBox.h"
#include "gui/ModalForm.h"
#include "gui/UiSetup.h"
#include "gui/TForm3.h"
#include "support/MainWindow.h"
#include "support/TempDir.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QMenu>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

#include <sys/stat.h>

using msgbox::Answer;
using testing_support::FileExists;
using testing_support::ReadFile;
using testing_support::TempDir;

// Drives one main window per test through its buttons, menu items and handlers, then checks the
// boxes shown, the launches requested and the files left in a temporary directory. init builds the
// directory, the window and the recording launcher hook, and cleanup takes them down, so a test
// begins with empty records. Answers for message boxes, dialogs and the folder picker must be
// queued before the command that uses them. Conversion runs end with the runEnded signal, which
// runToTheEnd waits for; expectIdle then checks that the window is ready again. Tests of saved
// settings close the window and open a second one on the same settings file.
class TForm1CommandsTest : public QObject {
    Q_OBJECT

private:
    // Owned by this object: made in init and deleted in cleanup, the window before the directory
    // that holds its settings file.
    TempDir* m_dir = nullptr;
    TForm1* m_form = nullptr;
    // The launches in the order they were asked for. The hook set in init adds to it and starts no
    // program itself.
    std::vector<launcher::Request> m_launched;
    launcher::Result m_launchResult; // what the replaced launcher answers

    std::string ini() const { return *m_dir / "zelk.ini"; }
    std::string out(const char* name) const { return *m_dir / (std::string("out/") + name); }

    // A Favorites tree of `links` shortcuts in one folder.
    void makeFavorites(int links, const char* folder = "Tools")
    {
        testing_support::MakeFavorites(*m_dir, links, folder);
    }

    static std::vector<AnsiString> captions() { return testing_support::RecordedCaptions(); }

    // Turns a UTF-8 literal of this source into the AnsiString form in which captions, messages
    // and titles are compared.
    static AnsiString Sjis(const char* utf8) { return ui::FromQt(ui::Text(utf8)); }

    // Runs `start` (which starts the create command and confirms it) and
    // waits until the run has ended and the window is idle again.
    template <typename Start>
    bool runToTheEnd(Start start)
    {
        // The spy must be in place before the command starts. A run may end inside start(), and
        // then wait() alone would miss the signal and sit out its 30 seconds, so the count is
        // looked at first.
        QSignalSpy ended(m_form, &TForm1::runEnded);
        start();
        return ended.count() > 0 || ended.wait(30000);
    }

    void expectIdle()
    {
        // The button and the menu item are two ways into the same command, so both must be back.
        QVERIFY(m_form->cmdEXEC->isEnabled());
        QVERIFY(m_form->mnuEXEC->isEnabled());
        QCOMPARE(m_form->lblSTS->text(), QString());
        QCOMPARE(m_form->ProgressBar1->value(), 0);
        // overrideCursor() is null once each cursor set for the application has been restored. A
        // wait cursor left behind would show up here.
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(!m_form->Running());
    }

private slots:
    // Runs once before the tests, on the application object that QTEST_MAIN has already made.
    void initTestCase() { ui::SetUpApplication(*qApp); }

    void init()
    {
        m_dir = new TempDir;
        m_form = testing_support::OpenMainWindow(*m_dir);
        QVERIFY(m_form);
        m_launched.clear();
        // Without this reset, a failure result set by one test would be answered to the launches
        // of the next.
        m_launchResult = {};
        // Set after the window is open, so what is recorded comes from the commands of the test.
        // The result is read at each launch, which lets a test change m_launchResult after init.
        launcher::SetHook([this](const launcher::Request& r) {
            m_launched.push_back(r);
            return m_launchResult;
        });
    }

    void cleanup()
    {
        // The hook, the queued answers and the recorded boxes live outside this object and would
        // pass into the next test, where a leftover answer would go to the wrong box.
        launcher::SetHook({});
        msgbox::SetNextAnswers({});
        msgbox::ClearRecorded();
        // The window goes first, since its settings file lies in the directory deleted after it.
        delete m_form;
        m_form = nullptr;
        delete m_dir;
        m_dir = nullptr;
    }

    void runWritesThePagesAndAsksToOpenThem_data()
    {
        // Layout is the index of the option button, counted from 0. Both rows that open the result
        // have a layout with frames, so the check of the launch can expect frame.html for each.
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("open");
        QTest::newRow("layout 0, declined") << 0 << false;
        QTest::newRow("layout 1, opened") << 1 << true;
        QTest::newRow("layout 2, opened") << 2 << true;
    }
    void runWritesThePagesAndAsksToOpenThem()
    {
        QFETCH(int, layout);
        QFETCH(bool, open);
        makeFavorites(3);
        QRadioButton* buttons[] = {m_form->optFORMAT1, m_form->optFORMAT2, m_form->optFORMAT3};
        buttons[layout]->setChecked(true);
        // The answers are used in order: the first confirms the run, the second replies to the box
        // at its end that offers to open the pages.
        msgbox::SetNextAnswers({Answer::Ok, open ? Answer::Ok : Answer::Cancel});
        QVERIFY(runToTheEnd([&] { QTest::mouseClick(m_form->cmdEXEC, Qt::LeftButton); }));

        // Comparing the whole list also proves that no other box came up and that the two came in
        // this order.
        QCOMPARE(captions(), (std::vector<AnsiString>{Sjis("確認"), Sjis("変換完了")}));
        const msgbox::Shown& confirm = msgbox::Recorded()[0];
        QCOMPARE(confirm.text, Sjis("HTMLﾌｧｲﾙに変換します。\r\n\r\nよろしいですか？"));
        QVERIFY(confirm.icon == msgbox::Icon::Information);
        QVERIFY(confirm.buttons == msgbox::Buttons::OkCancel);
        // The links are numbered from 0, so with three shortcuts the address ending in 2 is the
        // last one.
        QVERIFY(ReadFile(out("link.html")).find("http://example.com/2") != std::string::npos);
        // Layout 0 writes link.html alone. The other two add the index page and the frame page.
        QCOMPARE(FileExists(out("linkidx.html")), layout != 0);
        QCOMPARE(FileExists(out("frame.html")), layout != 0);
        if (open) {
            QCOMPARE(m_launched.size(), std::size_t(1));
            QVERIFY(m_launched[0].verb == launcher::Verb::Open);
            QCOMPARE(m_launched[0].target, "file://" + out("frame.html"));
        } else {
            QVERIFY(m_launched.empty());
        }
        expectIdle();
    }

    // A create command given during a run is ignored. If the window still counted as running when
    // runEnded arrives, the second click would do nothing and runToTheEnd would fail after its
    // wait.
    void aSecondRunStartedRightAfterTheFirstRuns()
    {
        makeFavorites(2);
        msgbox::SetNextAnswers({Answer::Ok, Answer::Cancel});
        QVERIFY(runToTheEnd([&] { m_form->cmdEXECClick(); }));
        // The settings of the second run are those of the moment it starts.
        m_form->txtLINKFILE->setText(QStringLiteral("second.html"));
        msgbox::SetNextAnswers({Answer::Ok, Answer::Cancel});
        QVERIFY(runToTheEnd([&] { m_form->cmdEXECClick(); }));
        // The records are not cleared between the runs, so the list holds the two boxes of each,
        // four in all.
        QCOMPARE(captions(), (std::vector<AnsiString>{Sjis("確認"), Sjis("変換完了"), Sjis("確認"),
                                                      Sjis("変換完了")}));
        // The first run's page is still there: changing the file name makes the second run write
        // beside it, not in its place.
        QVERIFY(FileExists(out("link.html")));
        QVERIFY(FileExists(out("second.html")));
        expectIdle();
    }

    void progressFollowsTheSinglePrecisionRule()
    {
        makeFavorites(10);
        std::vector<int> values;
        std::vector<QString> status;
        // A QCOMPARE that fails in this lambda leaves only the lambda, yet the test is still
        // marked as failed. The value is stored before the comparisons, so the list stays complete
        // in that case.
        connect(m_form->ProgressBar1, &QProgressBar::valueChanged, this, [&](int v) {
            values.push_back(v);
            status.push_back(m_form->lblSTS->text());
            // During the run the create command is unavailable; the final
            // 0 comes after the run, when it is available again.
            QCOMPARE(m_form->cmdEXEC->isEnabled(), v == 0);
            QCOMPARE(m_form->mnuEXEC->isEnabled(), v == 0);
        });
        msgbox::SetNextAnswers({Answer::Ok, Answer::Cancel});
        QVERIFY(runToTheEnd([&] { m_form->cmdEXECClick(); }));
        // With ten links each step is i / 10 in single precision, cut down to a whole percent.
        // 7/10 and 9/10 are stored slightly below their true values, so they give 69 and 89; 6/10
        // and 8/10 are stored slightly above and give 60 and 80. Rounding, or computing in another
        // precision, would change this list. The last 0 is the reset after the run.
        QCOMPARE(values, (std::vector<int>{10, 20, 30, 40, 50, 60, 69, 80, 89, 100, 0}));
        // By the first step of the bar the status has already moved on from scanning to
        // converting.
        QCOMPARE(status.front(), ui::Text("変換中"));
        expectIdle();
    }

    void theWindowIsPaintedWholeBeforeTheScan()
    {
        // Every control paints itself at the start of the scan, with the
        // scanning status and the scan list still empty: the closed
        // confirmation box leaves nothing behind.
        makeFavorites(3);
        // An event filter sees the paint event before the widget does, so the text and the list
        // count noted here are those about to be painted. Returning false lets the painting go on
        // as usual.
        struct PaintWatch : QObject {
            TForm1* form;
            std::vector<std::pair<QString, std::size_t>> lblSTSPaints;
            int panelPaints = 0;
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                if (event->type() == QEvent::Paint) {
                    if (watched == form->lblSTS)
                        lblSTSPaints.emplace_back(form->lblSTS->text(), form->lstPATH->Count());
                    else if (watched == form->Panel1 && form->lblSTS->text() == ui::Text("解析中"))
                        ++panelPaints;
                }
                return false;
            }
        } watch;
        watch.form = m_form;
        // Qt drops the filter by itself when the watcher is destroyed, so it needs no removal at
        // the end of the test.
        m_form->lblSTS->installEventFilter(&watch);
        m_form->Panel1->installEventFilter(&watch);
        msgbox::SetNextAnswers({Answer::Ok, Answer::Cancel});
        QVERIFY(runToTheEnd([&] { m_form->cmdEXECClick(); }));
        // Only the first paint with the scanning status counts. Later ones may find the list
        // already filled, which is no error.
        const auto scanning = std::find_if(watch.lblSTSPaints.begin(), watch.lblSTSPaints.end(),
                                           [](const auto& p) { return p.first == ui::Text("解析中"); });
        QVERIFY(scanning != watch.lblSTSPaints.end());
        QCOMPARE(scanning->second, std::size_t(0));
        // Panel paints are counted only while the scanning status is set, so paints from opening
        // the window cannot satisfy this.
        QVERIFY(watch.panelPaints > 0);
        expectIdle();
    }

    void declinedConfirmationDoesNothing()
    {
        makeFavorites(1);
        msgbox::SetNextAnswers({Answer::Cancel});
        // Goes through the menu item, not the button. No signal is waited for, as the declined
        // command returns without a run.
        m_form->mnuEXEC->trigger();
        QCOMPARE(captions(), std::vector<AnsiString>{Sjis("確認")});
        QVERIFY(!FileExists(out("link.html")));
        expectIdle();
    }

    void folderChecksShowTheirMessageAndFocusTheEdit_data()
    {
        QTest::addColumn<bool>("favorites");
        QTest::newRow("Favorites folder") << true;
        QTest::newRow("output folder") << false;
    }
    void folderChecksShowTheirMessageAndFocusTheEdit()
    {
        QFETCH(bool, favorites);
        // hasFocus() further down is true only in the active window, so the test has to be sure of
        // activation first.
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        QLineEdit* edit = favorites ? m_form->txtOKINI : m_form->txtLINKDIR;
        // An output folder that is not there is offered to be made: one that
        // is a file is the output folder that is not one.
        edit->setText(QString::fromStdString(favorites ? *m_dir / "nowhere" : m_dir->writeFile("a file", "")));
        // Puts the focus somewhere else first; otherwise the edit might have it already and the
        // check after the run would prove nothing.
        m_form->cmdEXIT->setFocus();
        msgbox::SetNextAnswers({Answer::Ok, Answer::Ok});
        // A run refused by a folder check still ends with runEnded, so the usual wait works here.
        QVERIFY(runToTheEnd([&] { m_form->cmdEXECClick(); }));
        QCOMPARE(msgbox::Recorded().size(), std::size_t(2));
        // The message names the path exactly as it stands in the edit, below an empty line.
        QCOMPARE(msgbox::Recorded()[1].text,
                 (favorites ? Sjis("お気に入りが格納されているﾌｫﾙﾀﾞが不正です。") : Sjis("保存先ﾌｫﾙﾀﾞが不正です。"))
                     + "\r\n\r\n" + ui::FromQt(edit->text()));
        QCOMPARE(msgbox::Recorded()[1].caption, Sjis("エラー"));
        QVERIFY(msgbox::Recorded()[1].icon == msgbox::Icon::Error);
        // The edit has the window's focus, which it shows again once the
        // window is active again after the closed box.
        QCOMPARE(m_form->focusWidget(), edit);
        // The window may have lost its activation to the box, so it is activated again before the
        // real keyboard focus is checked.
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        QVERIFY(edit->hasFocus());
        expectIdle();
    }

    void noLinkEndsWithItsMessageAndWritesNothing_data()
    {
        QTest::addColumn<bool>("withFiles");
        QTest::newRow("empty Favorites folder") << false;
        QTest::newRow("only files without a URL") << true;
    }
    void noLinkEndsWithItsMessageAndWritesNothing()
    {
        // The second row gives the scan a folder and a file to walk through, yet no link. It must
        // end just as the empty tree does.
        QFETCH(bool, withFiles);
        if (withFiles)
            m_dir->writeFile("fav/Tools/memo.txt", "no shortcut");
        // An old page stands in the output folder so that overwriting or emptying it would be
        // noticed, not only the making of a new one.
        m_dir->writeFile("out/link.html", "old page");
        msgbox::SetNextAnswers({Answer::Ok, Answer::Ok});
        QVERIFY(runToTheEnd([&] { m_form->cmdEXECClick(); }));
        QCOMPARE(captions(), (std::vector<AnsiString>{Sjis("確認"), Sjis("検索結果")}));
        QCOMPARE(msgbox::Recorded()[1].text,
                 Sjis("お気に入りが見つかりません。\r\n\r\nHTMLﾌｧｲﾙは作成されませんでした。"));
        QCOMPARE(ReadFile(out("link.html")), std::string("old page"));
        expectIdle();
    }

    void readOnlyLinkPageShowsTheSystemErrorReport()
    {
        makeFavorites(2);
        m_form->optFORMAT2->setChecked(true);
        // Mode 0444 makes the write to an existing page fail. Layout 2 is chosen because it would
        // also write the index and frame pages; their absence shows that the failed list page ends
        // the run before them.
        const std::string page = m_dir->writeFile("out/link.html", "old page");
        ::chmod(page.c_str(), 0444);
        msgbox::SetNextAnswers({Answer::Ok, Answer::Ok});
        QVERIFY(runToTheEnd([&] { m_form->cmdEXECClick(); }));
        QCOMPARE(captions(), (std::vector<AnsiString>{Sjis("確認"), Sjis("エラー")}));
        // The text is the system's own and can differ between systems, so it only has to be there.
        QVERIFY(!msgbox::Recorded()[1].text.empty());
        QVERIFY(msgbox::Recorded()[1].icon == msgbox::Icon::Error);
        QCOMPARE(ReadFile(page), std::string("old page"));
        QVERIFY(!FileExists(out("linkidx.html")));
        QVERIFY(!FileExists(out("frame.html")));
        expectIdle();
    }

    void createMenuItemDoesNothingDuringARun()
    {
        makeFavorites(3);
        int confirmations = 0;
        connect(m_form->ProgressBar1, &QProgressBar::valueChanged, this, [&](int v) {
            // With three links the first step is 1/3, which shows as 33, so this point is reached
            // once in the middle of the run. The command is then tried by menu item, by direct
            // call and by the Return key.
            if (v == 33) {
                m_form->mnuEXEC->trigger();
                m_form->cmdEXECClick();
                QTest::keyClick(m_form, Qt::Key_Return);
            }
        });
        msgbox::SetNextAnswers({Answer::Ok, Answer::Cancel});
        QVERIFY(runToTheEnd([&] { m_form->cmdEXECClick(); }));
        // Each caption that matches adds 1. A sum of 1 means that none of the three attempts got
        // as far as the confirmation.
        for (const AnsiString& caption : captions())
            confirmations += caption == Sjis("確認");
        QCOMPARE(confirmations, 1);
        expectIdle();
    }

    void enterStartsTheCreateCommand()
    {
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        msgbox::SetNextAnswers({Answer::Cancel});
        m_form->txtLINKFILE->setFocus();
        // Key_Enter is the key of the number pad; the test during a run uses Key_Return. The
        // Cancel queued above stops the command at its confirmation, so there is no run to wait
        // for.
        QTest::keyClick(m_form->txtLINKFILE, Qt::Key_Enter);
        QCOMPARE(captions(), std::vector<AnsiString>{Sjis("確認")});
    }

    void browserAndNotepadOpenThePagesOfTheEdits()
    {
        // The blanks around both texts must be cut off and the one inside the folder name kept.
        // The browser gets it as %20 in a file URL, the editor gets it as a plain path.
        m_form->txtLINKDIR->setText(QStringLiteral(" /srv/my pages "));
        m_form->txtLINKFILE->setText(QStringLiteral(" link.html "));
        m_form->mnuBROWS->trigger();
        // The first browser command ran in the layout of a new window and opens link.html. With
        // the third layout the same command opens frame.html.
        m_form->optFORMAT3->setChecked(true);
        m_form->mnuBROWS->trigger();
        m_form->mnuLINEDISP->trigger();
        m_form->mnuMOKUJIDISP->trigger();
        m_form->mnuFRAMEDISP->trigger();
        QCOMPARE(m_launched.size(), std::size_t(5));
        QVERIFY(m_launched[0].verb == launcher::Verb::Open);
        QCOMPARE(m_launched[0].target, std::string("file:///srv/my%20pages/link.html"));
        QCOMPARE(m_launched[1].target, std::string("file:///srv/my%20pages/frame.html"));
        const std::string editorPaths[] = {"/srv/my pages/link.html", "/srv/my pages/linkidx.html",
                                           "/srv/my pages/frame.html"};
        // The two browser launches come first in the record, so the three editor launches start at
        // index 2.
        for (int i = 0; i < 3; ++i) {
            QVERIFY(m_launched[2 + i].verb == launcher::Verb::Edit);
            QCOMPARE(m_launched[2 + i].target, editorPaths[i]);
        }
        QVERIFY(msgbox::Recorded().empty());
    }

    void aRelativeOutputFolderReachesTheOpenerAsAnAbsolutePath()
    {
        // An output folder "-x" must not reach an opener as an option.
        m_form->txtLINKDIR->setText(QStringLiteral("-x"));
        m_form->mnuBROWS->trigger();
        m_form->mnuLINEDISP->trigger();
        QCOMPARE(m_launched.size(), std::size_t(2));
        QVERIFY(m_launched[0].target.rfind("file:///", 0) == 0);
        QVERIFY(QString::fromStdString(m_launched[0].target).endsWith("/-x/link.html"));
        QCOMPARE(m_launched[1].target, launcher::AbsolutePath("-x/link.html"));
        // The value compared above comes from the launcher's own function, so the leading slash is
        // checked separately.
        QVERIFY(m_launched[1].target.front() == '/');
    }

    void aProgramThatCannotStartIsReported_data()
    {
        QTest::addColumn<QString>("item");
        // The column holds object names, by which findChild looks up the menu action to trigger.
        QTest::newRow("browser") << "mnuBROWS";
        QTest::newRow("text editor") << "mnuLINEDISP";
        QTest::newRow("help") << "mnuHELPDISP";
    }
    void aProgramThatCannotStartIsReported()
    {
        QFETCH(QString, item);
        // The hook will answer this for each launch of the test. The text ends with a line break
        // that the box must not show, as the comparison below has none.
        m_launchResult = launcher::NotStarted("/tmp/zelk.ini", "Failed to execute child process “editor” (No such file or directory)\n");
        msgbox::SetNextAnswers({Answer::Ok});
        m_form->findChild<QAction*>(item)->trigger();
        // A failed start is tried once and not repeated. The request is recorded although it did
        // not succeed.
        QCOMPARE(m_launched.size(), std::size_t(1));
        QCOMPARE(captions(), std::vector<AnsiString>{Sjis("エラー")});
        QCOMPARE(msgbox::Recorded()[0].text,
                 Sjis("Failed to execute child process “editor” (No such file or directory)"));
        QVERIFY(msgbox::Recorded()[0].icon == msgbox::Icon::Error);
        QVERIFY(msgbox::Recorded()[0].buttons == msgbox::Buttons::Ok);
    }

    void emptyOutputFolderGivesTheDefaultErrorReportAndNoLaunch()
    {
        // Nothing but blanks counts as empty once trimmed. Each of the two commands reports it in
        // its own box, hence two answers.
        m_form->txtLINKDIR->setText(QStringLiteral("   "));
        msgbox::SetNextAnswers({Answer::Ok, Answer::Ok});
        m_form->mnuBROWS->trigger();
        m_form->mnuLINEDISP->trigger();
        QVERIFY(m_launched.empty());
        // These boxes carry the program's title as caption, unlike the launch failures and folder
        // checks, which use the error caption.
        QCOMPARE(captions(), (std::vector<AnsiString>{Sjis("IEのお気に入りをHTMLﾌｧｲﾙに変換する"),
                                                      Sjis("IEのお気に入りをHTMLﾌｧｲﾙに変換する")}));
        QVERIFY(msgbox::Recorded()[0].icon == msgbox::Icon::Error);
        QCOMPARE(msgbox::Recorded()[1].text, Sjis("範囲エラー: 保存先ﾌｫﾙﾀﾞが空です。"));
    }

    void helpOpensTheHelpPage()
    {
        m_form->mnuHELPDISP->trigger();
        QCOMPARE(m_launched.size(), std::size_t(1));
        QVERIFY(m_launched[0].verb == launcher::Verb::Open);
        QVERIFY(m_launched[0].target.rfind("file:///", 0) == 0);
        QVERIFY(QString::fromStdString(m_launched[0].target).endsWith("/zelkman.html"));
        QVERIFY(msgbox::Recorded().empty());
    }

    void folderCommandsFillTheirEdits()
    {
        const std::string chosen = m_dir->makeDir("chosen");
        // The folder picker takes its answers from a queue, so one has to be pushed before each
        // command that opens it.
        folderpicker::Answers().Push(folderpicker::ChooseFolder(QString::fromStdString(chosen)));
        QTest::mouseClick(m_form->cmdFAVORITEDIR, Qt::LeftButton);
        QCOMPARE(m_form->txtOKINI->text().toStdString(), chosen);
        QCOMPARE(m_form->strFAVORITEDIR, AnsiString(chosen));

        folderpicker::Answers().Push(folderpicker::Cancel());
        m_form->mnuFAVORITE->trigger();
        QCOMPARE(m_form->txtOKINI->text().toStdString(), chosen);
        // Cancel leaves the edit alone but empties strFAVORITEDIR. The member holds the result of
        // the last choice, not the folder in use.
        QCOMPARE(m_form->strFAVORITEDIR, AnsiString());

        folderpicker::Answers().Push(folderpicker::ChooseFolder(QString::fromStdString(chosen)));
        m_form->mnuSAVEDIR->trigger();
        QCOMPARE(m_form->txtLINKDIR->text().toStdString(), chosen);
        // An empty queue shows that each command really opened the picker and used up its answer.
        QVERIFY(folderpicker::Answers().Empty());
    }

    // A typed output folder that is not there: one question, then it is made
    // with its parents (the umask applied) and the run goes on; declined, no
    // run starts and the edit has the focus.
    void aMissingOutputFolderIsMadeAfterTheQuestion()
    {
        makeFavorites(1);
        // Two levels are absent, so making the folder means making its parent too.
        const std::string folder = *m_dir / "new/deeper";
        m_form->txtLINKDIR->setText(QString::fromStdString(folder));
        msgbox::SetNextAnswers({Answer::Ok, Answer::Cancel});
        // Called directly: with the question declined no run starts, and runToTheEnd would wait
        // for a signal that does not come.
        m_form->cmdEXECClick();
        QCOMPARE(captions(), (std::vector<AnsiString>{Sjis("確認"), Sjis("確認")}));
        QCOMPARE(msgbox::Recorded()[1].text,
                 Sjis("保存先ﾌｫﾙﾀﾞ ") + AnsiString(folder) + Sjis(" はありません。\r\n\r\n作成しますか？"));
        QVERIFY(msgbox::Recorded()[1].icon == msgbox::Icon::Question);
        QVERIFY(msgbox::Recorded()[1].buttons == msgbox::Buttons::OkCancel);
        // Checks the upper level, so that not even the parent was left behind.
        QVERIFY(!FileExists(*m_dir / "new"));
        QCOMPARE(m_form->focusWidget(), m_form->txtLINKDIR);
        expectIdle();

        // Starts the record afresh, so that the list below shows only the boxes of the second
        // attempt.
        msgbox::ClearRecorded();
        // With this mask a folder asked for with 0777 comes out as 0777 & ~0027 = 0750, the mode
        // expected of both levels below.
        const mode_t mask = ::umask(027);
        msgbox::SetNextAnswers({Answer::Ok, Answer::Ok, Answer::Cancel});
        QVERIFY(runToTheEnd([&] { m_form->cmdEXECClick(); }));
        ::umask(mask);
        QCOMPARE(captions(), (std::vector<AnsiString>{Sjis("確認"), Sjis("確認"), Sjis("変換完了")}));
        struct stat st {};
        QCOMPARE(::stat(folder.c_str(), &st), 0);
        // 07777 keeps the permission bits and drops the file type that st_mode also carries.
        QCOMPARE(st.st_mode & 07777, mode_t(0750));
        QCOMPARE(::stat((*m_dir / "new").c_str(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0750));
        QVERIFY(FileExists(folder + "/link.html"));
        expectIdle();
    }

    // The first start's own output folder is made when first used, without
    // a question.
    void theDefaultOutputFolderIsMadeWhenFirstUsed()
    {
        makeFavorites(1);
        const QString folder = ui::ToQt(places::DefaultOutputFolder());
        // The default folder lies inside the test's own directory, so the test does not touch the
        // Documents folder of the user.
        QCOMPARE(folder.toStdString(), *m_dir / "Documents/zelk");
        m_form->txtLINKDIR->setText(folder);
        msgbox::SetNextAnswers({Answer::Ok, Answer::Cancel});
        QVERIFY(runToTheEnd([&] { m_form->cmdEXECClick(); }));
        QCOMPARE(captions(), (std::vector<AnsiString>{Sjis("確認"), Sjis("変換完了")}));
        QVERIFY(FileExists(*m_dir / "Documents/zelk/link.html"));
    }

    // A bookmark file's links in the file's order when the view menu's
    // command is checked, in the list's order otherwise; the choice is kept
    // in the settings file.
    void theSourcesOrderForABookmarkFile()
    {
        // The file has b before a, the reverse of the list's order, so the two settings give
        // different pages.
        const std::string file = m_dir->writeFile(
            "bookmarks.html", "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n"
                              "<DT><A HREF=\"http://b.example/\">b</A>\n<DT><A HREF=\"http://a.example/\">a</A>\n</DL>\n");
        m_form->txtOKINI->setText(QString::fromStdString(file));
        QVERIFY(!m_form->mnuFILEORDER->isChecked());
        QVERIFY(m_form->mnuFILEORDER->isCheckable());
        QVERIFY(m_form->mnuVIEW->actions().contains(m_form->mnuFILEORDER));
        for (const bool fileOrder : {false, true}) {
            m_form->mnuFILEORDER->setChecked(fileOrder);
            msgbox::SetNextAnswers({Answer::Ok, Answer::Cancel});
            QVERIFY(runToTheEnd([&] { m_form->cmdEXECClick(); }));
            const std::string page = ReadFile(out("link.html"));
            const std::size_t a = page.find("http://a.example/"), b = page.find("http://b.example/");
            QVERIFY(a != std::string::npos && b != std::string::npos);
            // b < a holds when b comes first on the page, which must be so only in the file's
            // order.
            QCOMPARE(b < a, fileOrder);
        }
        m_form->close();
        // The loop ended with the command checked, and closing the window writes that state. The
        // second window then has to read it from the file.
        QVERIFY(ReadFile(ini()).find("FILEORDER=1\r\n") != std::string::npos);
        TForm1 again(ini());
        QVERIFY(again.mnuFILEORDER->isChecked());
    }

    // The view menu's modern page: one page under the list page's name
    // instead of the layout of the option buttons, which stay as they are;
    // the choice and the page's title are kept beside the layout.
    void theModernPageFromTheViewMenu()
    {
        makeFavorites(2);
        // The second layout would write an index and a frame page. That makes their absence after
        // a modern run mean something.
        m_form->optFORMAT2->setChecked(true);
        QVERIFY(m_form->txtFRAME->isEnabled());
        QVERIFY(m_form->mnuVIEW->actions().contains(m_form->mnuMODERN));
        QVERIFY(m_form->mnuVIEW->actions().contains(m_form->mnuTITLE));
        QVERIFY(m_form->mnuMODERN->isCheckable());
        m_form->mnuMODERN->setChecked(true);
        // The fields and the command for the index and frame pages have no use with a single page,
        // so they are switched off while the option button keeps its state.
        QVERIFY(!m_form->txtFRAME->isEnabled());
        QVERIFY(!m_form->txtLINKIDXFILE->isEnabled());
        QVERIFY(!m_form->mnuMOKUJIDISP->isEnabled());
        QVERIFY(m_form->optFORMAT2->isChecked());
        m_form->pageTitle = Sjis("わたしのリンク");
        msgbox::SetNextAnswers({Answer::Ok, Answer::Cancel});
        QVERIFY(runToTheEnd([&] { m_form->cmdEXECClick(); }));
        const std::string page = ReadFile(out("link.html"));
        QVERIFY(page.rfind("<!DOCTYPE html>\n", 0) == 0);
        QVERIFY(page.find("<title>わたしのリンク</title>") != std::string::npos);
        QVERIFY(!FileExists(out("frame.html")));
        QVERIFY(!FileExists(out("linkidx.html")));
        // The browser command opens that page.
        m_form->mnuBROWSClick();
        QVERIFY(!m_launched.empty());
        QVERIFY(m_launched.back().target.find("link.html") != std::string::npos);
        m_form->close();
        const std::string saved = ReadFile(ini());
        // The layout is saved counted from 0, so the second option button is stored as 1,
        // untouched by the modern page setting.
        QVERIFY(saved.find("FORMAT=1\r\n") != std::string::npos);
        QVERIFY(saved.find("MODERN=1\r\n") != std::string::npos);
        TForm1 again(ini());
        QVERIFY(again.mnuMODERN->isChecked());
        QVERIFY(again.optFORMAT2->isChecked());
        // Loading the setting must also switch the fields off, not just check the menu item.
        QVERIFY(!again.txtFRAME->isEnabled());
        QCOMPARE(again.pageTitle, Sjis("わたしのリンク"));
        again.mnuMODERN->setChecked(false);
        QVERIFY(again.txtFRAME->isEnabled());
    }

    // The view menu's page title: an input box that shows the title kept;
    // its OK keeps the text typed (trimmed), its Cancel leaves the title as
    // it was, and an empty title gives the page the source's name again.
    void thePageTitleFromTheViewMenu()
    {
        makeFavorites(1);
        m_form->mnuMODERN->setChecked(true);
        // Answers the title box: checks the text it shows, types `text`
        // in place of it and presses OK or Cancel.
        const auto answerTitle = [](const QString& shown, const QString& text, QDialogButtonBox::StandardButton press) {
            // Captured by value, because the lambda runs later, when the title box opens, and the
            // arguments of answerTitle are gone by then.
            modal::Answers().Push([=](QDialog& dialog) {
                auto* box = qobject_cast<QInputDialog*>(&dialog);
                QVERIFY(box);
                QCOMPARE(box->windowTitle(), ui::Text("ﾍﾟｰｼﾞのﾀｲﾄﾙ"));
                auto* edit = box->findChild<QLineEdit*>();
                QVERIFY(edit);
                QCOMPARE(edit->text(), shown);
                // Typed over the text shown (keyClicks takes ASCII alone).
                edit->selectAll();
                QTest::keyClick(edit, Qt::Key_Backspace);
                edit->insert(text);
                auto* buttons = box->findChild<QDialogButtonBox*>();
                QVERIFY(buttons);
                QTest::mouseClick(buttons->button(press), Qt::LeftButton);
            });
        };
        // Takes the window as an argument and has its own spy, since runToTheEnd is tied to m_form
        // and this test also runs a second window. Failures come back as text because QVERIFY
        // cannot be used in a function that returns a value.
        const auto runAndReadTitle = [this](TForm1& form) {
            QSignalSpy ended(&form, &TForm1::runEnded);
            msgbox::SetNextAnswers({Answer::Ok, Answer::Cancel});
            form.cmdEXECClick();
            if (ended.count() == 0 && !ended.wait(30000))
                return std::string("(the run did not end)");
            const std::string page = ReadFile(out("link.html"));
            const std::size_t start = page.find("<title>");
            const std::size_t end = page.find("</title>");
            if (start == std::string::npos || end == std::string::npos)
                return std::string("(no title)");
            // 7 is the length of <title>. With start 0 and end 10, as in <title>fav</title>, the
            // text begins at 7 and is 10 - 0 - 7 = 3 characters long.
            return page.substr(start + 7, end - start - 7);
        };

        // Cancel with nothing kept: still no title of its own.
        answerTitle(QString(), QStringLiteral("捨てる題"), QDialogButtonBox::Cancel);
        m_form->mnuTITLE->trigger();
        // The queue is empty only if the command opened the box and took the prepared answer.
        // Without this check, a command that did nothing would pass the Cancel cases.
        QVERIFY(modal::Answers().Empty());
        QCOMPARE(m_form->pageTitle, AnsiString());

        answerTitle(QString(), QStringLiteral("  わたしのリンク集  "), QDialogButtonBox::Ok);
        m_form->mnuTITLE->trigger();
        QVERIFY(modal::Answers().Empty());
        QCOMPARE(m_form->pageTitle, Sjis("わたしのリンク集"));
        QCOMPARE(runAndReadTitle(*m_form), std::string("わたしのリンク集"));

        // Cancel leaves the title as it was.
        answerTitle(QStringLiteral("わたしのリンク集"), QStringLiteral("ほかの題"), QDialogButtonBox::Cancel);
        m_form->mnuTITLE->trigger();
        QVERIFY(modal::Answers().Empty());
        QCOMPARE(m_form->pageTitle, Sjis("わたしのリンク集"));
        m_form->close();
        QVERIFY(ReadFile(ini()).find("TITLE=" + Sjis("わたしのリンク集") + "\r\n") != std::string::npos);

        // Read back, then emptied: the page is named by its source again.
        TForm1 again(ini());
        QCOMPARE(again.pageTitle, Sjis("わたしのリンク集"));
        answerTitle(QStringLiteral("わたしのリンク集"), QString(), QDialogButtonBox::Ok);
        again.mnuTITLE->trigger();
        QVERIFY(modal::Answers().Empty());
        QCOMPARE(again.pageTitle, AnsiString());
        // With no title kept, the page takes the name of the Favorites folder, fav.
        QCOMPARE(runAndReadTitle(again), std::string("fav"));
        again.close();
        // The emptied title is written as an empty entry, so the old one does not come back at the
        // next start.
        QVERIFY(ReadFile(ini()).find("TITLE=\r\n") != std::string::npos);
        QCOMPARE(TForm1(ini()).pageTitle, AnsiString());
    }

    // The friend-link section can be left out in the detailed settings; the
    // choice reaches the pages and the settings file.
    void theFriendLinkSectionCanBeLeftOut()
    {
        makeFavorites(1);
        // This layout also writes linkidx.html, so the heading can be checked in both pages.
        m_form->optFORMAT2->setChecked(true);
        QVERIFY(m_form->detail.friendLinks);
        // Runs when mnuDETAILClick opens the dialog. That dialog is a TForm3, which the cast
        // relies on.
        modal::Answers().Push([](QDialog& dialog) {
            auto& form3 = static_cast<TForm3&>(dialog);
            QVERIFY(form3.chkFRIEND->isChecked());
            QCOMPARE(form3.chkFRIEND->parentWidget(), form3.TabSheet3);
            form3.chkFRIEND->setChecked(false);
            QTest::mouseClick(form3.cmdOK, Qt::LeftButton);
        });
        m_form->mnuDETAILClick();
        QVERIFY(!m_form->detail.friendLinks);
        msgbox::SetNextAnswers({Answer::Ok, Answer::Cancel});
        QVERIFY(runToTheEnd([&] { m_form->cmdEXECClick(); }));
        const AnsiString heading = Sjis("その他のお友達リンク");
        // Shows that the page has its links, so that the absence of the heading cannot come from
        // an empty page.
        QVERIFY(ReadFile(out("link.html")).find("http://example.com/0") != std::string::npos);
        QVERIFY(ReadFile(out("link.html")).find(heading) == std::string::npos);
        QVERIFY(ReadFile(out("linkidx.html")).find(heading) == std::string::npos);
        m_form->close();
        QVERIFY(ReadFile(ini()).find("FRIENDLINKS=0\r\n") != std::string::npos);
        TForm1 again(ini());
        QVERIFY(!again.detail.friendLinks);
        // All defaults again: the section is back.
        modal::Answers().Push([](QDialog& dialog) {
            auto& form3 = static_cast<TForm3&>(dialog);
            QVERIFY(!form3.chkFRIEND->isChecked());
            // The defaults button acts on the fields of the dialog, and OK then closes it. The
            // window's own settings are checked after that.
            QTest::mouseClick(form3.cmdALLDEF, Qt::LeftButton);
            QTest::mouseClick(form3.cmdOK, Qt::LeftButton);
        });
        again.mnuDETAILClick();
        QVERIFY(again.detail.friendLinks);
    }

    void detailedSettingsReachTheFileOnlyAtClose()
    {
        {
            // A window opened and closed once writes the settings file, which gives a full text to
            // compare with while m_form stays open.
            TForm1 form(ini());
            form.close();
        }
        const std::string before = ReadFile(ini());
        modal::Answers().Push([](QDialog& dialog) {
            auto& form3 = static_cast<TForm3&>(dialog);
            form3.txtMIDASHI->setPlainText(QStringLiteral("<H2>[@]</H2>"));
            QTest::mouseClick(form3.cmdOK, Qt::LeftButton);
        });
        QTest::mouseClick(m_form->cmdDETAIL, Qt::LeftButton);
        // OK changes the window's setting at once, but the file must keep its bytes until the
        // window closes.
        QCOMPARE(m_form->strMFORMAT, AnsiString("<H2>[@]</H2>"));
        QCOMPARE(ReadFile(ini()), before);
        m_form->close();
        QVERIFY(ReadFile(ini()).find("MFORMAT=<H2>[@]</H2>\r\n") != std::string::npos);
    }
};

// Supplies main() with the application object. The moc include after it is needed because the
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TForm1CommandsTest)
#include "TForm1Commands_guitest.moc"
