// The file menu's submenu of the browsers whose bookmarks are found, on the
// offscreen platform with a home laid out as the browsers lay it out: what
// it offers, what choosing an entry does, and that it learns of a browser
// when it is about to show.
#include "app/BrowserMenu.h"
#include "app/TForm1.h"

#include "gui/MessageBox.h"
#include "gui/UiSetup.h"
#include "support/BrowserFiles.h"
#include "support/Environment.h"
#include "support/MainWindow.h"
#include "support/TempDir.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

using msgbox::Answer;
using testing_support::TempDir;

class BrowserMenuTest : public QObject {
    Q_OBJECT

private:
    TempDir* m_dir = nullptr;
    TForm1* m_form = nullptr;
    testing_support::ScopedEnv* m_env = nullptr;

    QStringList entries() const
    {
        QStringList texts;
        for (QAction* action : m_form->mnuBROWSER->actions())
            texts << action->text() + (action->isEnabled() ? "" : " (disabled)");
        return texts;
    }
    QAction* entry(const QString& text) const
    {
        for (QAction* action : m_form->mnuBROWSER->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }
    void openWindow()
    {
        m_form = testing_support::OpenMainWindow(*m_dir);
        QVERIFY(m_form);
    }

private slots:
    void initTestCase() { ui::SetUpApplication(*qApp); }

    void init()
    {
        m_dir = new TempDir;
        m_env = new testing_support::ScopedEnv("XDG_CONFIG_HOME", *m_dir / ".config");
    }

    void cleanup()
    {
        msgbox::SetNextAnswers({});
        msgbox::ClearRecorded();
        delete m_form;
        m_form = nullptr;
        delete m_env;
        m_env = nullptr;
        delete m_dir;
        m_dir = nullptr;
    }

    void theBrowsersFoundAreOfferedBesideTheBookmarkFileCommand()
    {
        testing_support::MakeFirefoxProfile(*m_dir, ".mozilla/firefox", "abc.default-release");
        m_dir->writeFile(".mozilla/firefox/profiles.ini", "[Profile0]\nName=default\nPath=abc.default-release\nDefault=1\n");
        testing_support::MakeChromiumProfile(*m_dir, ".config/chromium", "Default");
        openWindow();
        // The search started with the window; its result comes when it comes.
        QTRY_COMPARE_WITH_TIMEOUT(entries(), (QStringList{"Firefox", "Chromium"}), 20000);

        const QList<QAction*> items = m_form->mnuFILE->actions();
        QCOMPARE(items.indexOf(m_form->mnuBROWSER->menuAction()), items.indexOf(m_form->mnuBOOKMARK) + 1);
        QCOMPARE(m_form->mnuBROWSER->title(), ui::Text("ﾌﾞﾗｳｻﾞのﾌﾞｯｸﾏｰｸ(&W)"));

        // An entry puts its bookmark file into the Favorites folder's edit.
        entry("Chromium")->trigger();
        QCOMPARE(m_form->txtOKINI->text(), QString::fromStdString(*m_dir / ".config/chromium/Default/Bookmarks"));
        entry("Firefox")->trigger();
        const QString places = QString::fromStdString(*m_dir / ".mozilla/firefox/abc.default-release/places.sqlite");
        QCOMPARE(m_form->txtOKINI->text(), places);

        // ... and the create command makes the pages from it.
        msgbox::SetNextAnswers({Answer::Ok, Answer::Cancel});
        QSignalSpy ended(m_form, &TForm1::runEnded);
        m_form->cmdEXECClick();
        QVERIFY(ended.count() > 0 || ended.wait(30000));
        const std::string page = testing_support::ReadFile(*m_dir / "out/link.html");
        QVERIFY(page.find("NAME=\"Bookmarks Toolbar\"") != std::string::npos);
        QVERIFY(page.find("https://example.jp/menu?a=1&amp;b=2") != std::string::npos);
    }

    void nothingFoundIsSaidAndABrowserIsLearnedOfWhenTheMenuIsAboutToShow()
    {
        openWindow();
        // The search begun at start-up ends, having found nothing.
        QTRY_VERIFY_WITH_TIMEOUT(!m_form->browsers->Searching(), 20000);
        QCOMPARE(entries(), (QStringList{ui::Text("(見つかりません)") + " (disabled)"}));

        testing_support::MakeChromiumProfile(*m_dir, "snap/chromium/common/chromium", "Default");
        QSignalSpy refreshed(m_form->browsers, &BrowserMenu::refreshed);
        emit m_form->mnuBROWSER->aboutToShow();
        QVERIFY(m_form->browsers->Searching());
        QVERIFY(refreshed.count() > 0 || refreshed.wait(20000));
        QCOMPARE(entries(), (QStringList{"Chromium (snap)"}));
    }
};

QTEST_MAIN(BrowserMenuTest)
#include "BrowserMenu_guitest.moc"
