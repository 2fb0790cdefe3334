// The run beside the window, on the offscreen platform with the tests' fault
// library preloaded: a scan stalled on the disk and a run waiting for another
// run's lock leave the window answering, and a close ends the program's part
// at once and writes nothing; the detailed settings dialog does not pause a
// run; a bookmark file is a source of the window as of zelk-convert.
#include "app/BrowserMenu.h"
#include "app/TForm1.h"

#include "gui/MessageBox.h"
#include "gui/ModalForm.h"
#include "gui/UiSetup.h"
#include "support/BookmarkFixtures.h"
#include "support/BrowserFiles.h"
#include "support/ConvertRunner.h"
#include "support/MainWindow.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include "pages/RunMessages.h"

#include <QSignalSpy>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <set>

using msgbox::Answer;
using testing_support::FileExists;
using testing_support::ReadFile;
using testing_support::TempDir;

class TForm1LiveTest : public QObject {
    Q_OBJECT

private:
    TempDir* m_dir = nullptr;
    TForm1* m_form = nullptr;

    std::string ini() const { return *m_dir / "zelk.ini"; }
    std::string fav() const { return *m_dir / "fav"; }
    std::string out(const char* name) const { return *m_dir / (std::string("out/") + name); }
    std::string hold() const { return *m_dir / "hold"; }

    static AnsiString Sjis(const char* utf8) { return ui::FromQt(ui::Text(utf8)); }

    void makeFavorites(int links) { testing_support::MakeFavorites(*m_dir, links); }

    // Every listing of the Favorites tree stalls, as on a share that stops
    // answering, until the hold file is removed.
    void stallTheScan()
    {
        m_dir->writeFile("hold", "");
        ::setenv("ZELK_FAULT_CALL", "opendir", 1);
        ::setenv("ZELK_FAULT_PATH", fav().c_str(), 1);
        ::setenv("ZELK_FAULT_ACTION", "stall", 1);
        ::setenv("ZELK_FAULT_HOLD", hold().c_str(), 1);
        ::setenv("ZELK_FAULT_TIMES", "0", 1);
    }
    static void clearFaults()
    {
        for (const char* name : {"ZELK_FAULT_CALL", "ZELK_FAULT_PATH", "ZELK_FAULT_ACTION",
                                 "ZELK_FAULT_HOLD", "ZELK_FAULT_TIMES"})
            ::unsetenv(name);
    }

    static std::vector<AnsiString> captions() { return testing_support::RecordedCaptions(); }

    // The window answers while the run goes on: the about box opens from its
    // menu item and closes again.
    bool aboutBoxOpensAndCloses()
    {
        bool shown = false;
        modal::Answers().Push([&](QDialog& d) {
            shown = d.isVisible();
            d.accept();
        });
        m_form->mnuVER->trigger();
        return shown && modal::Answers().Empty();
    }

private slots:
    void initTestCase() { ui::SetUpApplication(*qApp); }

    void init()
    {
        m_dir = new TempDir;
        m_form = testing_support::OpenMainWindow(*m_dir);
        QVERIFY(m_form);
    }

    void cleanup()
    {
        ::unlink(hold().c_str()); // a stalled run goes on and ends
        QVERIFY(!m_form || m_form->WaitForRunThread(30000));
        clearFaults();
        msgbox::SetNextAnswers({});
        msgbox::ClearRecorded();
        modal::Answers().Clear();
        delete m_form;
        m_form = nullptr;
        delete m_dir;
        m_dir = nullptr;
    }

    void aStalledScanLeavesTheWindowAnsweringAndTheCloseEndsIt()
    {
        makeFavorites(3);
        stallTheScan();
        msgbox::SetNextAnswers({Answer::Ok});
        m_form->cmdEXECClick(); // returns while the scan is stalled
        QVERIFY(m_form->Running());
        QTRY_COMPARE_WITH_TIMEOUT(m_form->lblSTS->text(), ui::Text("解析中"), 30000);
        // The bar shows that work goes on, without a position.
        QCOMPARE(m_form->ProgressBar1->maximum(), 0);
        QVERIFY(!m_form->cmdEXEC->isEnabled());
        QVERIFY(aboutBoxOpensAndCloses());
        m_form->optFORMAT2->click();
        QCOMPARE(m_form->nFORMAT, 1);

        // The close ends the window's part while the scan is still stalled,
        // and saves the settings.
        m_form->txtLINKFILE->setText(QStringLiteral("list.html"));
        m_form->mnuEXIT->trigger();
        QVERIFY(!m_form->isVisible());
        QVERIFY(!m_form->WaitForRunThread(0));
        QVERIFY(ReadFile(ini()).find("LINKFILE=list.html\r\n") != std::string::npos);

        // Let go, the run stops and writes nothing, and shows nothing more.
        ::unlink(hold().c_str());
        QVERIFY(m_form->WaitForRunThread(30000));
        QCoreApplication::processEvents();
        QVERIFY(!FileExists(out("list.html")));
        QVERIFY(!FileExists(out("link.html")));
        QCOMPARE(captions(), std::vector<AnsiString>{Sjis("確認")});
    }

    // A browser search stuck on the disk leaves the window answering; the
    // program's end need not wait for it, and a search that ends after the
    // window is gone ends without it.
    void aStalledBrowserSearchLeavesTheWindowAnsweringAndOutlivesIt()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!m_form->browsers->Searching(), 30000);
        testing_support::MakeFirefoxProfile(*m_dir, ".mozilla/firefox", "abc.default-release");
        m_dir->writeFile(".mozilla/firefox/profiles.ini",
                         "[Profile0]\nName=default\nPath=abc.default-release\nDefault=1\n");
        m_dir->writeFile("hold", "");
        ::setenv("ZELK_FAULT_CALL", "open", 1);
        ::setenv("ZELK_FAULT_PATH", "profiles.ini", 1);
        ::setenv("ZELK_FAULT_ACTION", "stall", 1);
        ::setenv("ZELK_FAULT_HOLD", hold().c_str(), 1);
        ::setenv("ZELK_FAULT_TIMES", "0", 1);

        emit m_form->mnuBROWSER->aboutToShow();
        QVERIFY(m_form->browsers->Searching());
        QVERIFY(!m_form->browsers->Wait(100));
        QVERIFY(aboutBoxOpensAndCloses());
        QVERIFY(m_form->browsers->Searching());
        const QPointer<QThread> search = m_form->browsers->SearchThread();
        QVERIFY(search);

        m_form->mnuEXIT->trigger();
        QVERIFY(!m_form->isVisible());
        delete m_form;
        m_form = nullptr;
        // Let go, the search ends and its thread deletes itself.
        ::unlink(hold().c_str());
        QTRY_VERIFY_WITH_TIMEOUT(search.isNull(), 30000);
    }

    void aRunWaitingForAnotherRunsLockAnswers_data()
    {
        QTest::addColumn<bool>("close");
        QTest::newRow("the other run ends: the pages are written") << false;
        QTest::newRow("closed while waiting: nothing is written") << true;
    }
    void aRunWaitingForAnotherRunsLockAnswers()
    {
        QFETCH(bool, close);
        makeFavorites(2);
        const int other = ::open((*m_dir / "out").c_str(), O_RDONLY | O_DIRECTORY);
        QVERIFY(other >= 0);
        QCOMPARE(::flock(other, LOCK_EX), 0);
        struct Release {
            int fd;
            ~Release() { ::close(fd); } // the other run ends
        } release{other};
        msgbox::SetNextAnswers({Answer::Ok});
        QSignalSpy ended(m_form, &TForm1::runEnded);
        m_form->cmdEXECClick();
        QTRY_COMPARE_WITH_TIMEOUT(m_form->lblSTS->text(), ui::Text("待機中"), 30000);
        QVERIFY(aboutBoxOpensAndCloses());
        if (close) {
            m_form->txtLINKFILE->setText(QStringLiteral("list.html"));
            m_form->close();
            QVERIFY(!m_form->isVisible());
            QVERIFY(!m_form->WaitForRunThread(0));
            QVERIFY(ReadFile(ini()).find("LINKFILE=list.html\r\n") != std::string::npos);
        }
        msgbox::SetNextAnswers({Answer::Cancel});
        ::close(other);
        release.fd = -1;
        if (close) {
            QVERIFY(m_form->WaitForRunThread(30000));
            QCoreApplication::processEvents();
            QVERIFY(!FileExists(out("list.html")));
            QVERIFY(!FileExists(out("link.html")));
            QCOMPARE(captions(), std::vector<AnsiString>{Sjis("確認")});
        } else {
            QVERIFY(ended.wait(30000));
            QVERIFY(FileExists(out("link.html")));
            QCOMPARE(captions(), (std::vector<AnsiString>{Sjis("確認"), Sjis("変換完了")}));
        }
    }

    void theDetailedSettingsDialogDoesNotPauseARun()
    {
        makeFavorites(3);
        stallTheScan();
        msgbox::SetNextAnswers({Answer::Ok});
        QSignalSpy ended(m_form, &TForm1::runEnded);
        m_form->cmdEXECClick();
        QTRY_COMPARE_WITH_TIMEOUT(m_form->lblSTS->text(), ui::Text("解析中"), 30000);
        // While the dialog is up, the scan is let go: the run ends and asks
        // its question with the dialog still open.
        bool endedWhileOpen = false;
        modal::Answers().Push([&](QDialog& d) {
            msgbox::SetNextAnswers({Answer::Cancel});
            ::unlink(hold().c_str());
            endedWhileOpen = ended.wait(30000) && d.isVisible();
            d.reject();
        });
        m_form->mnuDETAIL->trigger();
        QVERIFY(endedWhileOpen);
        QVERIFY(FileExists(out("link.html")));
        QCOMPARE(captions(), (std::vector<AnsiString>{Sjis("確認"), Sjis("変換完了")}));
        QVERIFY(!m_form->Running());
    }

    void aBookmarkFileInTheFavoritesFieldGivesTheBytesOfZelkConvert()
    {
        const std::string file =
            m_dir->writeFile("bookmarks.html", std::string(testing_support::kFirefoxExport));
        m_form->txtOKINI->setText(QString::fromStdString(file));
        m_form->optFORMAT2->click();
        msgbox::SetNextAnswers({Answer::Ok, Answer::Cancel});
        QSignalSpy ended(m_form, &TForm1::runEnded);
        m_form->cmdEXECClick();
        QVERIFY(ended.wait(30000));
        QCOMPARE(captions(), (std::vector<AnsiString>{Sjis("確認"), Sjis("変換完了")}));

        const std::string cliOut = m_dir->makeDir("cli");
        const std::string cliIni = m_dir->writeFile("cli.ini", "");
        testing_support::ConvertSetup setup;
        const testing_support::ConvertOutcome converted = testing_support::RunConvert(
            {"--settings", cliIni, "--bookmarks", file, "--out", cliOut, "--layout", "1"}, setup);
        QCOMPARE(converted.exitCode, 0);
        QVERIFY(ReadFile(out("link.html")).find("https://www.mozilla.org/ja/firefox/")
                != std::string::npos);
        for (const char* page : {"link.html", "linkidx.html", "frame.html"})
            QVERIFY2(ReadFile(out(page)) == ReadFile(cliOut + "/" + page), page);
    }

    void aFileThatIsNoBookmarkFileIsNamedInItsMessage()
    {
        const std::string file = m_dir->writeFile("notes.txt", "just some notes\n");
        m_form->txtOKINI->setText(QString::fromStdString(file));
        m_form->cmdEXIT->setFocus();
        msgbox::SetNextAnswers({Answer::Ok, Answer::Ok});
        QSignalSpy ended(m_form, &TForm1::runEnded);
        m_form->cmdEXECClick();
        QVERIFY(ended.wait(30000));
        QCOMPARE(captions(), (std::vector<AnsiString>{Sjis("確認"), Sjis("エラー")}));
        QCOMPARE(msgbox::Recorded()[1].text,
                 Sjis("ﾌﾞｯｸﾏｰｸﾌｧｲﾙ (Firefox の places.sqlite、Firefox の bookmarkbackups/ の .jsonlz4 と .json、"
                      "Chromium 系の Bookmarks と AccountBookmarks、Falkon の bookmarks.json、"
                      "XBEL (Konqueror の bookmarks.xml)、qutebrowser の bookmarks/urls と quickmarks、"
                      "HTML 形式 (bookmarks.html、どのﾌﾞﾗｳｻﾞも書き出せる)) ではありません。")
                     + "\r\n\r\n" + ui::FromQt(QString::fromStdString(file)) + "\r\n\r\n"
                     + pages::BrowserFoldersHint());
        QVERIFY(msgbox::Recorded()[1].icon == msgbox::Icon::Error);
        QCOMPARE(m_form->focusWidget(), m_form->txtOKINI);
        QCOMPARE(testing_support::EntryCount(*m_dir / "out"), std::size_t(0));
        QVERIFY(m_form->cmdEXEC->isEnabled());
        QCOMPARE(m_form->lblSTS->text(), QString());
    }

    void theBookmarkCommandChoosesTheFileOfTheFavoritesField()
    {
        // Its place in the File menu, after the two folder commands, with an
        // access key that no other item of the menu bar's File menu has.
        const QList<QAction*> items = m_form->mnuFILE->actions();
        QCOMPARE(items.indexOf(m_form->mnuBOOKMARK), items.indexOf(m_form->mnuSAVEDIR) + 1);
        QCOMPARE(m_form->mnuBOOKMARK->text(), ui::Text("ﾌﾞｯｸﾏｰｸﾌｧｲﾙの選択(&B)"));
        std::set<QChar> keys;
        for (QAction* item : items) {
            const qsizetype amp = item->text().indexOf(QLatin1Char('&'));
            if (amp >= 0)
                QVERIFY2(keys.insert(item->text().at(amp + 1).toUpper()).second,
                         qPrintable(item->text()));
        }

        const std::string file =
            m_dir->writeFile("Bookmarks", "{\"roots\": {}, \"version\": 1}");
        const QString before = m_form->txtOKINI->text();
        modal::Answers().Push([](QDialog& d) { d.reject(); });
        m_form->mnuBOOKMARK->trigger();
        QCOMPARE(m_form->txtOKINI->text(), before);

        QString caption;
        modal::Answers().Push([&](QDialog& d) {
            auto& dialog = static_cast<QFileDialog&>(d);
            caption = dialog.windowTitle();
            dialog.selectFile(QString::fromStdString(file));
            d.accept();
        });
        m_form->mnuBOOKMARK->trigger();
        QCOMPARE(caption, ui::Text("ﾌﾞｯｸﾏｰｸﾌｧｲﾙの選択"));
        QCOMPARE(m_form->txtOKINI->text(), QString::fromStdString(file));
    }
};

// The fault library must come first in the process, so that its calls stand
// in for the system's: the test starts itself again with it preloaded.
int main(int argc, char** argv)
{
    const char* preload = std::getenv("LD_PRELOAD");
    if (!preload || !std::strstr(preload, ZELK_FAULT_SHIM_PATH)) {
        ::setenv("LD_PRELOAD", ZELK_FAULT_SHIM_PATH, 1);
        // A sanitizer's run time may not come first once a library is preloaded.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string options =
            (asan && *asan ? std::string(asan) + ":" : std::string()) + "verify_asan_link_order=0";
        ::setenv("ASAN_OPTIONS", options.c_str(), 1);
        ::execv("/proc/self/exe", argv);
        return 127;
    }
    QApplication app(argc, argv);
    TForm1LiveTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TForm1Live_guitest.moc"
