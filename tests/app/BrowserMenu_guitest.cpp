// The file menu's submenu of the browsers whose bookmarks are found, on the
// offscreen platform with a home laid out as the browsers lay it out: what
// it offers, what choosing an entry does, and that it learns of a browser
// when it is about to show.
#include "app/BrowserChoice.h"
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
#include <QListWidget>
#include <QPushButton>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>

using msgbox::Answer;
using testing_support::TempDir;

namespace {

const QString kSeveral = QString::fromUtf8("複数のﾌﾞﾗｳｻﾞ(&M)...");

// Ticks the rows `rows` of the form for several browsers (and clears the
// others), then presses `button` on it; the rows it showed go to `shown`.
void AnswerChoice(const std::vector<int>& rows, bool ok, QStringList* shown = nullptr)
{
    modal::Answers().Push([rows, ok, shown](QDialog& dialog) {
        auto& choice = static_cast<BrowserChoice&>(dialog);
        for (int row = 0; row < choice.lstBROWSER->count(); ++row) {
            QListWidgetItem* item = choice.lstBROWSER->item(row);
            if (shown)
                *shown << item->text() + (item->checkState() == Qt::Checked ? " (ticked)" : "");
            const bool tick = std::find(rows.begin(), rows.end(), row) != rows.end();
            item->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
        }
        (ok ? choice.cmdOK : choice.cmdCANCEL)->click();
    });
}

} // namespace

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
        QTRY_COMPARE_WITH_TIMEOUT(entries(), (QStringList{"Firefox", "Chromium", "", kSeveral}), 20000);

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

    // Two browsers ticked in the form for several make one run over both,
    // each a first-level folder named as the submenu names it; the field
    // shows the first one's file and the submenu ticks both.
    void severalBrowsersTickedMakeOneSetOfPages()
    {
        testing_support::MakeFirefoxProfile(*m_dir, ".mozilla/firefox", "abc.default-release");
        m_dir->writeFile(".mozilla/firefox/profiles.ini", "[Profile0]\nName=default\nPath=abc.default-release\nDefault=1\n");
        testing_support::MakeChromiumProfile(*m_dir, "snap/chromium/common/chromium", "Default");
        m_dir->writeFile(".config/qutebrowser/quickmarks", "mark https://quick.example/\n");
        openWindow();
        QTRY_COMPARE_WITH_TIMEOUT(entries(), (QStringList{"Firefox", "Chromium (snap)", "qutebrowser", "", kSeveral}),
                                  20000);
        const QString places = QString::fromStdString(*m_dir / ".mozilla/firefox/abc.default-release/places.sqlite");
        const QString chromium = QString::fromStdString(*m_dir / "snap/chromium/common/chromium/Default/Bookmarks");

        // Cancelled: nothing changes.
        const QString before = m_form->txtOKINI->text();
        AnswerChoice({0, 1}, false);
        m_form->browsers->SeveralEntry()->trigger();
        QCOMPARE(m_form->txtOKINI->text(), before);
        QVERIFY(m_form->Record().browsers.empty());

        AnswerChoice({1, 0}, true);
        m_form->browsers->SeveralEntry()->trigger();
        QCOMPARE(m_form->txtOKINI->text(), places);
        QVERIFY(entry("Firefox")->isChecked());
        QVERIFY(entry("Chromium (snap)")->isChecked());
        QVERIFY(!entry("qutebrowser")->isChecked());
        // Opened again, the form shows the choice.
        QStringList shown;
        AnswerChoice({0, 1}, true, &shown);
        m_form->browsers->SeveralEntry()->trigger();
        QCOMPARE(shown, (QStringList{"Firefox (ticked)", "Chromium (snap) (ticked)", "qutebrowser"}));

        // In the file order, the browsers come in the order chosen.
        m_form->mnuFILEORDER->setChecked(true);
        msgbox::SetNextAnswers({Answer::Ok, Answer::Cancel});
        QSignalSpy ended(m_form, &TForm1::runEnded);
        m_form->cmdEXECClick();
        QVERIFY(ended.count() > 0 || ended.wait(30000));
        const std::string page = testing_support::ReadFile(*m_dir / "out/link.html");
        const std::size_t firefox = page.find(">Firefox<");
        const std::size_t snap = page.find(">Chromium (snap)<");
        QVERIFY2(firefox != std::string::npos, page.c_str());
        QVERIFY2(snap != std::string::npos, page.c_str());
        QVERIFY(firefox < snap);
        // Each browser's own bookmarks, below its folder.
        QVERIFY(page.find("https://example.jp/menu?a=1&amp;b=2") != std::string::npos);
        QVERIFY(page.find("https://example.jp/bar?a=1&amp;b=2") != std::string::npos);
        QVERIFY(page.find("https://quick.example/") == std::string::npos);

        // Kept in the settings file, and taken up by the next window.
        m_form->SaveSettings();
        const std::vector<settings::SettingsRecord::Browser> chosen = m_form->Record().browsers;
        QCOMPARE(chosen.size(), std::size_t(2));
        QCOMPARE(ui::ToQt(chosen[1].file), chromium);
        delete m_form;
        m_form = new TForm1(*m_dir / "zelk.ini");
        QCOMPARE(m_form->txtOKINI->text(), places);
        QVERIFY(m_form->Record().browsers == chosen);
        QTRY_VERIFY_WITH_TIMEOUT(entry("Chromium (snap)") && entry("Chromium (snap)")->isChecked(), 20000);
    }

    // One entry chosen, or one browser ticked, or another source typed: the
    // field's source alone, as without the form.
    void aSingleChoiceOrAnotherSourceEndsTheChoiceOfSeveral()
    {
        testing_support::MakeFirefoxProfile(*m_dir, ".mozilla/firefox", "abc.default-release");
        m_dir->writeFile(".mozilla/firefox/profiles.ini", "[Profile0]\nName=default\nPath=abc.default-release\nDefault=1\n");
        testing_support::MakeChromiumProfile(*m_dir, ".config/chromium", "Default");
        openWindow();
        QTRY_COMPARE_WITH_TIMEOUT(entries(), (QStringList{"Firefox", "Chromium", "", kSeveral}), 20000);
        const QString chromium = QString::fromStdString(*m_dir / ".config/chromium/Default/Bookmarks");
        const auto several = [this] {
            AnswerChoice({0, 1}, true);
            m_form->browsers->SeveralEntry()->trigger();
            return m_form->Record().browsers.size() == 2;
        };

        QVERIFY(several());
        entry("Chromium")->trigger();
        QCOMPARE(m_form->txtOKINI->text(), chromium);
        QVERIFY(m_form->Record().browsers.empty());
        QVERIFY(!entry("Chromium")->isChecked());
        QVERIFY(!entry("Firefox")->isChecked());

        QVERIFY(several());
        AnswerChoice({1}, true);
        m_form->browsers->SeveralEntry()->trigger();
        QCOMPARE(m_form->txtOKINI->text(), chromium);
        QVERIFY(m_form->Record().browsers.empty());
        QVERIFY(!entry("Chromium")->isChecked());

        QVERIFY(several());
        m_form->txtOKINI->setText(QString::fromStdString(*m_dir / "fav"));
        QVERIFY(m_form->Record().browsers.empty());
        QVERIFY(!entry("Firefox")->isChecked());

        // The single choice makes the pages of that browser alone.
        entry("Chromium")->trigger();
        msgbox::SetNextAnswers({Answer::Ok, Answer::Cancel});
        QSignalSpy ended(m_form, &TForm1::runEnded);
        m_form->cmdEXECClick();
        QVERIFY(ended.count() > 0 || ended.wait(30000));
        const std::string page = testing_support::ReadFile(*m_dir / "out/link.html");
        QVERIFY(page.find(">Chromium<") == std::string::npos);
        QVERIFY(page.find(">Firefox<") == std::string::npos);
        QVERIFY(page.find("https://example.jp/menu?a=1&amp;b=2") == std::string::npos);
        QVERIFY(page.find("https://example.jp/bar?a=1&amp;b=2") != std::string::npos);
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
