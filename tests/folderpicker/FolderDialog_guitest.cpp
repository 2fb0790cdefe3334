// The folder picker component and the main window's folder commands: the
// real browser on the offscreen platform, answered through the picker's
// test hook, so that Execute runs its notices and events in their real order.
#include "folderpicker/FolderCommand.h"
#include "folderpicker/FolderDialog.h"
#include "platform/ShiftJis.h"
#include "gui/UiSetup.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QAction>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <stdexcept>

using namespace folderpicker;

namespace {

QByteArray Bytes(const AnsiString& s)
{
    return QByteArray::fromStdString(s);
}

AnsiString Ansi(const std::string& utf8)
{
    return sjis::FromUtf8(utf8);
}

QLabel* StatusLine(QFileDialog& browser)
{
    return browser.findChild<QLabel*>(QStringLiteral("statusText"));
}

// One event of a run, with what the component showed at that moment.
struct Event {
    QString name;
    bool open;
    AnsiString selected;
    bool operator==(const Event&) const = default;
};

} // namespace

class FolderDialogTest : public QObject {
    Q_OBJECT

    QWidget m_main;
    testing_support::TempDir m_dir;
    QString m_folder;  // a folder with a Japanese name inside m_dir
    QString m_nested;  // a folder inside it

    // Runs the browser with `answer`; every event is recorded.
    static bool Run(TFolderDialog& dlg, Answer answer, std::vector<Event>* events = nullptr)
    {
        if (events) {
            const auto record = [events](const char* name) {
                return [events, name](TFolderDialog* sender) {
                    events->push_back({QString::fromLatin1(name), sender->DialogOpen(),
                                       sender->SelectedDir()});
                };
            };
            dlg.SetOnShow(record("OnShow"));
            dlg.SetOnSelectionChange(record("OnSelectionChange"));
            dlg.SetOnClose(record("OnClose"));
        }
        Answers().Push(std::move(answer));
        ClearRecorded();
        const bool result = dlg.Execute();
        return result;
    }

    static std::vector<SentRequest> Requests(BrowserRequest kind)
    {
        std::vector<SentRequest> found;
        for (const SentRequest& r : Recorded()) {
            if (r.request == kind)
                found.push_back(r);
        }
        return found;
    }

private slots:
    void initTestCase()
    {
        ui::SetUpApplication(*qApp);
        // The file dialog keeps its places and history in the user's
        // settings: here in a folder of the test's own.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(m_dir.makeDir("config")));
        m_main.resize(493, 238);
        m_main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_main));
        m_folder = QString::fromStdString(m_dir.makeDir("お気に入り"));
        m_nested = QString::fromStdString(m_dir.makeDir("お気に入り/リンク"));
    }
    void cleanup()
    {
        QVERIFY(Answers().Empty());
    }

    void defaults()
    {
        TFolderDialog dlg(&m_main);
        QCOMPARE(dlg.parent(), &m_main);
        QVERIFY(dlg.Caption().empty() && dlg.RootDir().empty() && dlg.StartDir().empty());
        QVERIFY(dlg.StatusText().empty() && dlg.SelectedDir().empty());
        QCOMPARE(dlg.ListedFlags(), TFolderDialogListedFlags{lfReturnOnlyFSDirs});
        QCOMPARE(int(dlg.ListedFlags().Byte()), 16);
        QVERIFY(!dlg.OnClose() && !dlg.OnShow() && !dlg.OnSelectionChange());
        QVERIFY(!dlg.DialogOpen());
        QVERIFY(!dlg.DialogHandle());
    }

    // One "/" is removed from a value longer than one byte; the root "/"
    // keeps it, and nothing but a "/" character counts.
    void trailingSeparator_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("root") << QByteArray("/") << QByteArray("/");
        QTest::newRow("one trailing") << QByteArray("/home/user/") << QByteArray("/home/user");
        QTest::newRow("two trailing") << QByteArray("/home/user//") << QByteArray("/home/user/");
        QTest::newRow("none") << QByteArray("/home/user") << QByteArray("/home/user");
        QTest::newRow("empty") << QByteArray("") << QByteArray("");
        QTest::newRow("two bytes") << QByteArray("//") << QByteArray("/");
        QTest::newRow("relative") << QByteArray("a/") << QByteArray("a");
        // "表" is 0x95 0x5C: its second byte is the backslash byte.
        QTest::newRow("double-byte ending in 0x5C")
            << QByteArray("/data/\x95\x5C") << QByteArray("/data/\x95\x5C");
        QTest::newRow("double-byte then separator")
            << QByteArray("/data/\x95\x5C/") << QByteArray("/data/\x95\x5C");
        QTest::newRow("backslash is no separator")
            << QByteArray("/data/x\\") << QByteArray("/data/x\\");
        QTest::newRow("trailing blanks") << QByteArray("/home/user/  ")
                                         << QByteArray("/home/user/  ");
    }
    void trailingSeparator()
    {
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, stored);
        TFolderDialog dlg(&m_main);
        dlg.SetStartDir(value.toStdString());
        dlg.SetRootDir(value.toStdString());
        QCOMPARE(Bytes(dlg.StartDir()), stored);
        QCOMPARE(Bytes(dlg.RootDir()), stored);
    }

    void flags_data()
    {
        QTest::addColumn<int>("set");
        QTest::addColumn<uint>("flags");
        QTest::newRow("default") << -1 << 0x0001u;
        QTest::newRow("empty") << 0x00 << 0x0000u;
        QTest::newRow("all six") << 0x3F << 0x300Fu;
        QTest::newRow("lfBrowseForComputer") << 0x01 << 0x1000u;
        QTest::newRow("lfBrowseForPrinter") << 0x02 << 0x2000u;
        QTest::newRow("lfDontGoBelowDomain") << 0x04 << 0x0002u;
        QTest::newRow("lfReturnFSAncestors") << 0x08 << 0x0008u;
        QTest::newRow("lfReturnOnlyFSDirs") << 0x10 << 0x0001u;
        QTest::newRow("lfStatusText") << 0x20 << 0x0004u;
    }
    void flags()
    {
        QFETCH(int, set);
        QFETCH(uint, flags);
        TFolderDialog dlg(&m_main);
        if (set >= 0)
            dlg.SetListedFlags(TFolderDialogListedFlags::FromByte(std::uint8_t(set)));
        QCOMPARE(uint(dlg.ListedFlagsToFlags()), flags);
    }

    void flagSet()
    {
        TFolderDialogListedFlags all{lfBrowseForComputer, lfBrowseForPrinter, lfDontGoBelowDomain,
                                     lfReturnFSAncestors, lfReturnOnlyFSDirs, lfStatusText};
        QCOMPARE(int(all.Byte()), 0x3F);
        all.Exclude(lfBrowseForPrinter);
        QVERIFY(!all.Contains(lfBrowseForPrinter));
        QVERIFY(all.Contains(lfStatusText));
        all.Include(lfBrowseForPrinter);
        QCOMPARE(all, TFolderDialogListedFlags::FromByte(0x3F));
    }

    void cancel()
    {
        TFolderDialog dlg(&m_main);
        // A path left from an earlier run is not handed on.
        QVERIFY(Run(dlg, ChooseFolder(m_folder)));
        QVERIFY(!dlg.SelectedDir().empty());
        dlg.SetStartDir(FromFileSystem(m_folder));
        std::vector<Event> events;
        QVERIFY(!Run(dlg, Cancel(), &events));
        QCOMPARE(Bytes(dlg.SelectedDir()), QByteArray());
        QVERIFY(!dlg.DialogOpen());
        QVERIFY(!events.empty());
        QCOMPARE(events.back(), (Event{"OnClose", false, ""}));
        QCOMPARE(std::count_if(events.begin(), events.end(),
                               [](const Event& e) { return e.name == "OnClose"; }),
                 1);
    }

    // The order of events of one run: OnShow before the browser counts as
    // open, each selection change with its path, OnClose after the store.
    void okOrderOfEvents()
    {
        TFolderDialog dlg(&m_main);
        dlg.SetStartDir(FromFileSystem(m_dir.path().c_str()) + "/");
        std::vector<Event> events;
        QFileDialog* seen = nullptr;
        const bool ok = Run(
            dlg,
            [&](QFileDialog& browser) {
                seen = &browser;
                QVERIFY(dlg.DialogOpen());
                QCOMPARE(dlg.DialogHandle(), &browser);
                ChooseFolder(m_nested)(browser);
            },
            &events);
        QVERIFY(ok);
        QVERIFY(seen);
        QCOMPARE(Bytes(dlg.SelectedDir()), Bytes(FromFileSystem(m_nested)));
        QCOMPARE(Bytes(dlg.SelectedDir()), Bytes(Ansi(m_nested.toStdString())));
        QVERIFY(!dlg.DialogOpen());
        // The browser is gone; its handle does not dangle.
        QVERIFY(!dlg.DialogHandle());

        QVERIFY(events.size() >= 3);
        QCOMPARE(events.front(), (Event{"OnShow", false, ""}));
        QCOMPARE(events[events.size() - 2],
                 (Event{"OnSelectionChange", true, FromFileSystem(m_nested)}));
        for (std::size_t i = 1; i + 1 < events.size(); ++i) {
            QCOMPARE(events[i].name, QStringLiteral("OnSelectionChange"));
            QVERIFY(events[i].open);
        }
        QCOMPARE(events.back(), (Event{"OnClose", false, FromFileSystem(m_nested)}));
    }

    // The browser shows the instruction, lists folders only, and is modal
    // over the owner's window.
    void browserWindow()
    {
        TFolderDialog dlg(&m_main);
        dlg.SetCaption(FavoritesInstruction());
        QVERIFY(!Run(dlg, [&](QFileDialog& browser) {
            auto* instruction = browser.findChild<QLabel*>(QStringLiteral("instruction"));
            QVERIFY(instruction);
            QCOMPARE(instruction->text(), ui::Text("お気に入りのﾌｫﾙﾀﾞを選択してください。"));
            QVERIFY(instruction->isVisible());
            QCOMPARE(browser.windowTitle(), ui::Text("フォルダの参照"));
            QCOMPARE(browser.fileMode(), QFileDialog::Directory);
            QVERIFY(browser.testOption(QFileDialog::ShowDirsOnly));
            QVERIFY(browser.isModal());
            QCOMPARE(browser.parentWidget(), &m_main);
            // No status line without lfStatusText.
            QVERIFY(!StatusLine(browser));
            Cancel()(browser);
        }));
    }

    // The browser makes a new folder to choose with its new-folder button;
    // renaming and deleting are not offered.
    void newFolder()
    {
        TFolderDialog dlg(&m_main);
        dlg.SetStartDir(ui::FromQt(QString::fromStdString(m_dir.makeDir("where/new"))));
        QVERIFY(!Run(dlg, [&](QFileDialog& browser) {
            auto* button = browser.findChild<QToolButton*>(QStringLiteral("newFolderButton"));
            QVERIFY(button);
            QVERIFY(button->isVisible());
            QVERIFY(button->isEnabled());
            for (const char* name : {"qt_rename_action", "qt_delete_action"}) {
                auto* action = browser.findChild<QAction*>(QString::fromLatin1(name));
                QVERIFY(action);
                QVERIFY(!action->isVisible());
            }
            const QDir shown = browser.directory();
            QCOMPARE(shown.absolutePath().toStdString(), m_dir / "where");
            const auto folders = [&] { return QDir(shown.absolutePath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot); };
            QCOMPARE(folders().size(), 1);
            button->click();
            QCOMPARE(folders().size(), 2);
            Cancel()(browser);
        }));
    }

    // The start folder is selected when the browser comes up, and OK then
    // confirms it; an empty start folder sends no request.
    void startSelection_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::newRow("start folder") << false;
        QTest::newRow("empty start folder") << true;
    }
    void startSelection()
    {
        QFETCH(bool, empty);
        TFolderDialog dlg(&m_main);
        if (!empty)
            dlg.SetStartDir(FromFileSystem(m_nested) + "/");
        QString selection;
        QVERIFY(Run(dlg, [&](QFileDialog& browser) {
            selection = browser.selectedFiles().value(0);
            Confirm()(browser);
        }));
        const auto requests = Requests(kSetSelection);
        if (empty) {
            QVERIFY(requests.empty());
            QCOMPARE(selection, QDir::homePath());
            return;
        }
        QCOMPARE(requests.size(), std::size_t(1));
        QCOMPARE(requests[0].wparam, 1);
        QCOMPARE(Bytes(requests[0].text), Bytes(FromFileSystem(m_nested)));
        QCOMPARE(selection, m_nested);
        QCOMPARE(Bytes(dlg.SelectedDir()), Bytes(FromFileSystem(m_nested)));
    }

    // A selection notice that arrives before the initialisation notice has
    // been handled changes nothing and raises no event.
    void selectionBeforeInitialisation()
    {
        TFolderDialog dlg(&m_main);
        int changes = 0;
        dlg.SetOnSelectionChange([&](TFolderDialog*) { ++changes; });
        QCOMPARE(TFolderDialog::BrowseCallbackProc(nullptr, kSelChanged, m_folder, &dlg), 0);
        QVERIFY(dlg.SelectedDir().empty());
        QCOMPARE(changes, 0);

        // In a real run, the start selection is made before the browser
        // counts as open: it leaves the last run's path alone.
        QVERIFY(Run(dlg, ChooseFolder(m_folder)));
        const AnsiString last = dlg.SelectedDir();
        changes = 0;
        dlg.SetStartDir(FromFileSystem(m_nested));
        AnsiString atShow;
        dlg.SetOnShow([&](TFolderDialog* d) { atShow = d->SelectedDir(); });
        QVERIFY(!Run(dlg, [&](QFileDialog& browser) {
            QCOMPARE(browser.selectedFiles().value(0), m_nested);
            QCOMPARE(changes, 0);
            QCOMPARE(Bytes(dlg.SelectedDir()), Bytes(last));
            Cancel()(browser);
        }));
        QCOMPARE(Bytes(atShow), Bytes(last));
    }

    // Data that is no TFolderDialog is left alone.
    void callbackWithOtherData()
    {
        QObject other;
        QCOMPARE(TFolderDialog::BrowseCallbackProc(nullptr, kInitialized, {}, &other), 0);
        QCOMPARE(TFolderDialog::BrowseCallbackProc(nullptr, kSelChanged, m_folder, nullptr), 0);
        TFolderDialog dlg(&m_main);
        QCOMPARE(TFolderDialog::BrowseCallbackProc(nullptr, 7, m_folder, &dlg), 0);
        QVERIFY(!dlg.DialogOpen());
        QVERIFY(dlg.SelectedDir().empty());
    }

    // The status text reaches the status line only while the browser is open
    // with lfStatusText; in every case it is stored.
    void statusText_data()
    {
        QTest::addColumn<QString>("when");
        QTest::addColumn<bool>("statusFlag");
        QTest::addColumn<bool>("sent");
        QTest::newRow("before the run") << "before" << true << false;
        QTest::newRow("while open") << "open" << true << true;
        QTest::newRow("while open without lfStatusText") << "open" << false << false;
        QTest::newRow("from OnShow") << "OnShow" << true << false;
        QTest::newRow("from OnSelectionChange") << "OnSelectionChange" << true << true;
    }
    void statusText()
    {
        QFETCH(QString, when);
        QFETCH(bool, statusFlag);
        QFETCH(bool, sent);
        const AnsiString text = Ansi("ﾌｫﾙﾀﾞ: 選択中");
        TFolderDialog dlg(&m_main);
        TFolderDialogListedFlags flags{lfReturnOnlyFSDirs};
        if (statusFlag)
            flags.Include(lfStatusText);
        dlg.SetListedFlags(flags);
        if (when == "before")
            dlg.SetStatusText(text);
        if (when == "OnShow")
            dlg.SetOnShow([&](TFolderDialog* d) { d->SetStatusText(text); });
        if (when == "OnSelectionChange")
            dlg.SetOnSelectionChange([&](TFolderDialog* d) { d->SetStatusText(text); });
        QString shown = QStringLiteral("(no status line)");
        QVERIFY(!Run(dlg, [&](QFileDialog& browser) {
            if (when == "open")
                dlg.SetStatusText(text);
            if (when == "OnSelectionChange") {
                SelectInBrowser(browser, m_folder);
                QCoreApplication::processEvents();
            }
            if (QLabel* line = StatusLine(browser)) {
                QVERIFY(line->isVisible());
                shown = line->text();
            }
            Cancel()(browser);
        }));
        QCOMPARE(Bytes(dlg.StatusText()), Bytes(text));
        QCOMPARE(Requests(kSetStatusText).empty(), !sent);
        if (statusFlag)
            QCOMPARE(shown, sent ? ui::ToQt(text) : QString());
        else
            QCOMPARE(shown, QStringLiteral("(no status line)"));
    }

    // A root keeps the browser inside it; a root that names no folder gives
    // the whole tree.
    void root()
    {
        TFolderDialog dlg(&m_main);
        dlg.SetRootDir(FromFileSystem(m_folder) + "/");
        dlg.SetStartDir("/");
        QVERIFY(!Run(dlg, [&](QFileDialog& browser) {
            // The start folder lies outside the root: nothing is selected.
            QCOMPARE(browser.directory().absolutePath(), m_folder);
            // No places outside the root are offered.
            QVERIFY(!browser.findChild<QWidget*>(QStringLiteral("sidebar"))->isVisible());
            // However it is left, the browser comes back to its root.
            browser.setDirectory(QDir::rootPath());
            QCoreApplication::processEvents();
            QCOMPARE(browser.directory().absolutePath(), m_folder);
            // A folder outside it cannot be confirmed.
            ChooseFolder(QDir::rootPath())(browser);
            QVERIFY(browser.isVisible());
            Cancel()(browser);
        }));
        QVERIFY(Run(dlg, ChooseFolder(m_nested)));
        QCOMPARE(Bytes(dlg.SelectedDir()), Bytes(FromFileSystem(m_nested)));

        dlg.SetRootDir(FromFileSystem(m_folder) + "/nothing here");
        dlg.SetStartDir("");
        QVERIFY(!Run(dlg, [&](QFileDialog& browser) {
            QCOMPARE(browser.directory().absolutePath(), QDir::homePath());
            QVERIFY(browser.findChild<QWidget*>(QStringLiteral("sidebar"))->isVisible());
            Cancel()(browser);
        }));
    }

    // A failure in an event handler closes the browser and leaves Execute.
    void failureInEvent()
    {
        TFolderDialog dlg(&m_main);
        int closes = 0;
        dlg.SetOnShow([](TFolderDialog*) { throw std::runtime_error("OnShow"); });
        dlg.SetOnClose([&](TFolderDialog*) { ++closes; });
        Answers().Push(ChooseFolder(m_folder));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, dlg.Execute());
        QVERIFY(!dlg.DialogOpen());
        QVERIFY(dlg.SelectedDir().empty());
        QCOMPARE(closes, 0);
    }

    // The main window's folder commands.
    void folderCommand_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("editText");
        QTest::newRow("OK") << true << m_folder + "/";
        QTest::newRow("Cancel") << false << m_folder + "/";
        QTest::newRow("OK from an edit ending in blanks") << true << m_folder + "/  ";
        QTest::newRow("Cancel from an edit ending in blanks") << false << m_folder + "/  ";
    }
    void folderCommand()
    {
        QFETCH(bool, confirm);
        QFETCH(QString, editText);
        for (const AnsiString& instruction : {FavoritesInstruction(), SaveDirInstruction()}) {
            TFolderDialog dlg(&m_main);
            QLineEdit edit(editText, &m_main);
            QString shownInstruction;
            Answers().Push([&](QFileDialog& browser) {
                shownInstruction = browser.findChild<QLabel*>(QStringLiteral("instruction"))->text();
                if (confirm)
                    ChooseFolder(m_nested)(browser);
                else
                    Cancel()(browser);
            });
            const AnsiString result = RunFolderCommand(dlg, instruction, &edit);
            QCOMPARE(shownInstruction, ui::ToQt(instruction));
            QCOMPARE(Bytes(dlg.Caption()), Bytes(instruction));
            // The edit's text as it stood, blanks and all, less one
            // trailing "/" when that is its last character.
            AnsiString start = ui::FromQt(editText);
            if (start.back() == '/')
                start.pop_back();
            QCOMPARE(Bytes(dlg.StartDir()), Bytes(start));
            QCOMPARE(Bytes(result), Bytes(dlg.SelectedDir()));
            if (confirm) {
                QCOMPARE(Bytes(result), Bytes(FromFileSystem(m_nested)));
                QCOMPARE(edit.text(), m_nested);
            } else {
                QVERIFY(result.empty());
                QCOMPARE(edit.text(), editText);
            }
        }
    }

    void columnsReadInJapanese()
    {
        TFolderDialog dlg(&m_main);
        dlg.SetStartDir(Ansi(m_folder.toStdString()));
        QStringList headings;
        QString folderType;
        QVERIFY(!Run(dlg, [&](QFileDialog& browser) {
            auto* model = browser.findChild<QFileSystemModel*>();
            QVERIFY(model);
            for (int column = 0; column < model->columnCount(); ++column)
                headings << model->headerData(column, Qt::Horizontal).toString();
            folderType = model->type(model->index(m_nested));
            Cancel()(browser);
        }));
        QCOMPARE(headings, (QStringList{ui::Text("名前"), ui::Text("サイズ"), ui::Text("タイプ"),
                                        ui::Text("更新日")}));
        QCOMPARE(folderType, ui::Text("フォルダ"));
    }

    void instructions()
    {
        QCOMPARE(ui::ToQt(FavoritesInstruction()), ui::Text("お気に入りのﾌｫﾙﾀﾞを選択してください。"));
        QCOMPARE(ui::ToQt(SaveDirInstruction()), ui::Text("保存するﾌｫﾙﾀﾞを選択してください。"));
    }
};

QTEST_MAIN(FolderDialogTest)
#include "FolderDialog_guitest.moc"
