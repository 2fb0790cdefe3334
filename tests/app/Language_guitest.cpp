// The windows in the user's language. CMake runs this test twice, on the
// offscreen platform: in a Japanese locale (LANG=ja_JP.UTF-8) and in an
// American English one (LANG=en_US.UTF-8), the language chosen by the locale
// alone; ZELK_EXPECTED_LANGUAGE says which. The main window, the detailed
// settings dialog, the about box, the folder picker and a message box are
// opened as the user opens them:
// - in Japanese, every text is the program's own, byte for byte;
// - in English, every text is English (no Japanese character is left);
// - in both, every text fits its control by the font's metrics (labels,
//   buttons, radio buttons, group box captions, tabs, the menu bar, the
//   title bars), no text of a label runs into another control, and the
//   folder picker's columns are as wide as their contents.
// The help command opens the help page of the UI's language.
#include "app/TForm1.h"
#include "folderpicker/FolderDialog.h"
#include "app/WindowTexts.h"
#include "platform/Language.h"
#include "platform/Launcher.h"
#include "gui/MessageBox.h"
#include "platform/ShiftJis.h"
#include "gui/UiSetup.h"
#include "gui/TForm3.h"
#include "support/Forms.h"
#include "support/TempDir.h"
#include "gui/TForm2.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QRegularExpression>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

using i18n::Language;

namespace {

using Texts = std::map<QString, QString>; // object name (or "title") -> text

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The text as shown: a mnemonic's "&" is not drawn ("&&" is one "&").
QString Shown(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

// No kana, no ideograph, no full-width form, no ideographic space.
bool HasJapanese(const QString& text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if ((u >= 0x3000 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF))
            return true;
    }
    return false;
}

// The Japanese texts of the main window (the bookmark file command is a
// later addition).
const Texts& MainWindowJapanese()
{
    static const Texts texts = {
        {"title", U("ZELK.EXE [ IEのお気に入りをHTMLﾌｧｲﾙに変換する ]")},
        {"lblOKINI", U("お気に入りが格納されているﾌｫﾙﾀﾞ")},
        {"cmdFAVORITEDIR", U("参照(&O)")},
        {"Label1", U("ﾌｫｰﾏｯﾄを選択して、保存先とﾌｧｲﾙ名を指定してください。")},
        {"GroupFORMAT", U("ﾌｫｰﾏｯﾄ")},
        {"optFORMAT1", U("一覧形式")},
        {"optFORMAT2", U("左右分割　（目次＋一覧形式）")},
        {"optFORMAT3", U("上下分割　（目次＋一覧形式）")},
        {"GroupFILE", U("保存先とﾌｧｲﾙ名")},
        {"Label4", U("保存先")},
        {"cmdSAVEDIR", U("参照(&S)")},
        {"Label2", U("目次")},
        {"Label3", U("一覧")},
        {"Label5", U("ﾌﾚｰﾑ")},
        {"cmdDETAIL", U("詳細設定(&D)")},
        {"cmdEXEC", U("作成(&C)")},
        {"cmdEXIT", U("終了(&X)")},
        {"mnuFILE", U("ﾌｧｲﾙ(&F)")},
        {"mnuFAVORITE", U("お気に入りのﾌｫﾙﾀﾞ設定(&O)")},
        {"mnuSAVEDIR", U("保存先ﾌｫﾙﾀﾞの設定(&S)")},
        {"mnuBOOKMARK", U("ﾌﾞｯｸﾏｰｸﾌｧｲﾙの選択(&B)")},
        {"mnuEXEC", U("作成(&C)")},
        {"mnuDETAIL", U("詳細設定(&D)")},
        {"mnuEXIT", U("終了(&X)")},
        {"mnuVIEW", U("表示(&V)")},
        {"mnuBROWS", U("ﾌﾞﾗｳｻﾞで表示(&B)")},
        {"mnuNOTEPAD", U("メモ帳で表示(&M)")},
        {"mnuMOKUJIDISP", U("目次(&I)")},
        {"mnuLINEDISP", U("一覧(&L)")},
        {"mnuFRAMEDISP", U("ﾌﾚｰﾑ(&F)")},
        {"mnuFILEORDER", U("ﾌﾞｯｸﾏｰｸをﾌｧｲﾙの順に並べる(&O)")},
        {"mnuMODERN", U("ﾌｫﾙﾀﾞの階層と検索のあるﾍﾟｰｼﾞを作成する(&N)")},
        {"mnuTITLE", U("ﾍﾟｰｼﾞのﾀｲﾄﾙ(&T)")},
        {"mnuWATCH", U("ﾍﾟｰｼﾞを自動で更新(&A)")},
        {"mnuHELP", U("ﾍﾙﾌﾟ(&H)")},
        {"mnuHELPDISP", U("ﾍﾙﾌﾟ(&H)")},
        {"mnuVER", U("ﾊﾞｰｼﾞｮﾝ情報(&A)")},
    };
    return texts;
}

// The detailed settings dialog.
const Texts& DetailedSettingsJapanese()
{
    static const Texts texts = {
        {"title", U("詳細設定")},
        {"TabSheet2", U("見出し")},
        {"TabSheet1", U("リンク")},
        {"TabSheet3", U("フレーム")},
        {"TabSheet4", U("スタイルシート")},
        {"Label1", U("目次ﾍﾟｰｼﾞの見出しのﾌｫｰﾏｯﾄ設定")},
        {"cmdMOKUJIFORMAT", U("初期値に戻す")},
        {"Label2", U("ﾘﾝｸ一覧ﾍﾟｰｼﾞの見出しのﾌｫｰﾏｯﾄ設定")},
        {"cmdMIDASHIDEF", U("初期値に戻す")},
        {"Label3", U("書式説明")},
        {"Label4", U("[@] 　：　見出しが代入されます")},
        {"Label5", U("ﾘﾝｸ一覧ﾍﾟｰｼﾞのﾘﾝｸ行のﾌｫｰﾏｯﾄ設定")},
        {"cmdLINEDEF", U("初期値に戻す")},
        {"Label6", U("書式説明")},
        {"Label7", U("[@URL]　　：　URLが代入されます")},
        {"Label8", U("[@TITLE] 　：　ﾀｲﾄﾙ名が代入されます")},
        {"Label9", U("[@TARGET]　：　ﾘﾝｸのTARGET設定")},
        {"Label10", U("ﾌﾚｰﾑ名(TARGET名)設定")},
        {"Label11", U("目次ﾍﾟｰｼﾞ")},
        {"Label12", U("一覧ﾍﾟｰｼﾞ")},
        {"cmdFRAME", U("初期値に戻す")},
        {"Label13", U("スタイルシートの設定")},
        {"cmdSTYLE", U("初期値に戻す")},
        {"Label14", U("目次ﾍﾟｰｼﾞ、ﾘﾝｸ一覧ﾍﾟｰｼﾞどちらにも反映されます。")},
        {"cmdALLDEF", U("全て初期値に戻す")},
        {"cmdOK", U("OK")},
        {"cmdCANCEL", U("キャンセル")},
    };
    return texts;
}

// The about box.
const Texts& AboutBoxJapanese()
{
    static const Texts texts = {
        {"title", U("ﾊﾞｰｼﾞｮﾝ情報")},
        {"Label1", U("Internet Explorerのお気に入りを")},
        {"Label2", U("HTMLファイルに変換する")},
        {"Label5", U("ZELK.EXE")},
        {"Label3", U("Version 1.00")},
        {"Label4", U("Produced By RUMA")},
        {"Button1", U("HOME PAGE")},
        {"Button2", U("MAIL")},
        {"cmdOK", U("OK")},
    };
    return texts;
}

// The texts of a window by object name: its title, its labels, buttons,
// group boxes, the pages of its page controls, its menus and their items.
Texts TextsOf(QWidget& window)
{
    Texts texts;
    texts[QStringLiteral("title")] = window.windowTitle();
    // Only the window's own controls: the dialogs that it owns are windows
    // of their own.
    const auto own = [&window](QWidget* widget) { return widget->window() == &window; };
    for (auto* label : window.findChildren<QLabel*>())
        if (own(label) && !label->objectName().isEmpty() && !label->text().isEmpty())
            texts[label->objectName()] = label->text();
    for (auto* button : window.findChildren<QAbstractButton*>())
        if (own(button) && !button->objectName().isEmpty() && !button->text().isEmpty())
            texts[button->objectName()] = button->text();
    for (auto* group : window.findChildren<QGroupBox*>())
        if (own(group))
            texts[group->objectName()] = group->title();
    for (auto* pages : window.findChildren<QTabWidget*>())
        for (int i = 0; own(pages) && i < pages->count(); ++i)
            texts[pages->widget(i)->objectName()] = pages->tabText(i);
    for (auto* menu : window.findChildren<QMenu*>()) {
        if (!menu->objectName().isEmpty())
            texts[menu->objectName()] = menu->title();
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && !action->menu())
                texts[action->objectName()] = action->text();
    }
    return texts;
}

// How far a text drawn from the left reaches by the font's metrics: to the
// end of its advance, or of its ink where the last glyph's advance holds
// blank room (a full-width bracket's right half).
int Reach(const QFontMetrics& metrics, const QString& text)
{
    return std::min(metrics.horizontalAdvance(text), metrics.tightBoundingRect(text).right() + 1);
}

// Every control with a text shows it whole: its width by the font's metrics
// fits the room its control gives it. Labels' texts run into no other
// control (a bevel or panel excepted) and stay inside their parent.
void CheckFits(QWidget& window)
{
    QStyle* style = window.style();
    for (auto* label : window.findChildren<QLabel*>()) {
        if (label->text().isEmpty() || !label->isVisibleTo(&window) || label->wordWrap())
            continue;
        const QFontMetrics metrics(label->font());
        const int width = Reach(metrics, label->text());
        QVERIFY2(width <= label->contentsRect().width(),
                 qPrintable(QStringLiteral("%1 \"%2\": %3 px in %4").arg(label->objectName(), label->text())
                                .arg(width).arg(label->contentsRect().width())));
        QWidget* parent = label->parentWidget();
        const QRect text(label->pos(), QSize(width, metrics.height()));
        QVERIFY2(parent->rect().contains(text),
                 qPrintable(QStringLiteral("%1 \"%2\" leaves its parent").arg(label->objectName(), label->text())));
        for (QObject* object : parent->children()) {
            auto* other = qobject_cast<QWidget*>(object);
            if (!other || other == label || !other->isVisibleTo(&window)
                || QString::fromLatin1(other->metaObject()->className()) == QLatin1String("QFrame")
                || other->inherits("QGroupBox") || other->objectName().startsWith(QLatin1String("Bevel")))
                continue;
            QVERIFY2(!text.intersects(other->geometry()),
                     qPrintable(QStringLiteral("%1 \"%2\" runs into %3").arg(label->objectName(), label->text(),
                                                                               other->objectName())));
        }
    }
    for (auto* button : window.findChildren<QPushButton*>()) {
        if (button->text().isEmpty() || !button->isVisibleTo(&window))
            continue;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect room = style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const int width = button->fontMetrics().horizontalAdvance(Shown(button->text()));
        QVERIFY2(width <= room.width(),
                 qPrintable(QStringLiteral("%1 \"%2\": %3 px in %4").arg(button->objectName(), button->text())
                                .arg(width).arg(room.width())));
    }
    for (auto* radio : window.findChildren<QRadioButton*>()) {
        if (!radio->isVisibleTo(&window))
            continue;
        QStyleOptionButton option;
        option.initFrom(radio);
        option.text = radio->text();
        const QRect room = style->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
        const int width = Reach(radio->fontMetrics(), Shown(radio->text()));
        QVERIFY2(width <= room.width(),
                 qPrintable(QStringLiteral("%1 \"%2\": %3 px in %4").arg(radio->objectName(), radio->text())
                                .arg(width).arg(room.width())));
    }
    for (auto* check : window.findChildren<QCheckBox*>()) {
        if (!check->isVisibleTo(&window))
            continue;
        QStyleOptionButton option;
        option.initFrom(check);
        option.text = check->text();
        const QRect room = style->subElementRect(QStyle::SE_CheckBoxContents, &option, check);
        const int width = Reach(check->fontMetrics(), Shown(check->text()));
        QVERIFY2(width <= room.width(),
                 qPrintable(QStringLiteral("%1 \"%2\": %3 px in %4").arg(check->objectName(), check->text())
                                .arg(width).arg(room.width())));
    }
    for (auto* group : window.findChildren<QGroupBox*>()) {
        // The caption stands on the frame 8 pixels in, with a pixel each side.
        const int width = group->fontMetrics().horizontalAdvance(Shown(group->title())) + 2;
        QVERIFY2(8 + width <= group->width(),
                 qPrintable(QStringLiteral("%1 \"%2\"").arg(group->objectName(), group->title())));
    }
    for (auto* pages : window.findChildren<QTabWidget*>()) {
        QTabBar* bar = pages->tabBar();
        QVERIFY2(bar->sizeHint().width() <= pages->width(), "the page tabs need scroll buttons");
        for (int i = 0; i < bar->count(); ++i)
            QVERIFY2(bar->tabRect(i).width() >= bar->fontMetrics().horizontalAdvance(Shown(bar->tabText(i))),
                     qPrintable(bar->tabText(i)));
    }
    if (auto* main = qobject_cast<QMainWindow*>(&window)) {
        QMenuBar* bar = main->menuBar();
        // Every menu has its place on the bar: none is moved into the
        // extension's "»" menu.
        for (QAction* action : bar->actions())
            QVERIFY2(bar->actionGeometry(action).right() < bar->width()
                         && !bar->actionGeometry(action).isEmpty(),
                     qPrintable(action->text()));
    }
    // The title bar shows the caption whole beside the window manager's icon
    // and buttons (as a message box is made wide enough for its own).
    QVERIFY2(msgbox::CaptionWidth(window.windowTitle()) <= window.width(), qPrintable(window.windowTitle()));
}

} // namespace

class LanguageTest : public QObject {
    Q_OBJECT

    Language m_language = Language::Japanese;
    testing_support::TempDir m_dir;
    TForm1* m_form = nullptr;

    bool Japanese() const { return m_language == Language::Japanese; }

    // In Japanese the texts are the program's own; in English, English.
    void CheckLanguage(const Texts& shown, const Texts& japanese)
    {
        for (const auto& [name, text] : japanese) {
            QVERIFY2(shown.count(name), qPrintable(QStringLiteral("no control %1").arg(name)));
            if (Japanese()) {
                QCOMPARE(shown.at(name).toUtf8(), text.toUtf8());
            } else {
                QVERIFY2(!HasJapanese(shown.at(name)),
                         qPrintable(QStringLiteral("%1: \"%2\"").arg(name, shown.at(name))));
                // A text that is not English already is translated.
                if (HasJapanese(text))
                    QVERIFY2(shown.at(name) != text, qPrintable(name));
            }
        }
        if (!Japanese())
            for (const auto& [name, text] : shown)
                QVERIFY2(!HasJapanese(text), qPrintable(QStringLiteral("%1: \"%2\"").arg(name, text)));
    }

private slots:
    void initTestCase()
    {
        const char* expected = std::getenv("ZELK_EXPECTED_LANGUAGE");
        QVERIFY2(expected, "run by ctest, which says the language to expect");
        m_language = QByteArray(expected) == "ja" ? Language::Japanese : Language::English;
        QCOMPARE(i18n::UserLanguage(), m_language);
        ::setenv("HOME", m_dir.path().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
        ui::SetUpApplication(*qApp);
        m_form = new TForm1(m_dir / "zelk.ini");
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
    }

    // The help page of the language names every command of the menus as
    // the menus show it (without its access key and its ellipsis).
    void helpPageNamesEveryMenuCommand()
    {
        const QString name = QString::fromLatin1(Japanese() ? "zelkman.html" : "zelkman_en.html");
        QFile file(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../viewing/") + name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(file.readAll());
        QStringList commands;
        for (QAction* action : m_form->menuBar()->actions())
            if (QMenu* menu = action->menu())
                for (QAction* item : menu->actions()) {
                    if (item->isSeparator())
                        continue;
                    QString text = Shown(item->text());
                    text.remove(QRegularExpression(QStringLiteral("\\([A-Z]\\)$")));
                    text.remove(QChar(0x2026));
                    // The browsers' submenu lists what it finds: its own
                    // name is the command.
                    if (QMenu* sub = item->menu(); sub == m_form->mnuNOTEPAD)
                        for (QAction* subItem : sub->actions())
                            if (!subItem->isSeparator())
                                commands << Shown(subItem->text()).remove(QRegularExpression(QStringLiteral("\\([A-Z]\\)$")));
                    commands << text.trimmed();
                }
        QVERIFY(commands.size() >= 15);
        for (const QString& command : commands)
            QVERIFY2(page.contains(command), qPrintable(name + QStringLiteral(" does not name ") + command));
    }

    void cleanupTestCase()
    {
        delete m_form;
        launcher::SetHook({});
    }

    void mainWindow()
    {
        const Texts shown = TextsOf(*m_form);
        CheckLanguage(shown, MainWindowJapanese());
        CheckFits(*m_form);
        if (!Japanese()) {
            // The usual names and access keys of a small Linux utility.
            QCOMPARE(m_form->mnuFILE->title(), QStringLiteral("&File"));
            QCOMPARE(m_form->mnuVIEW->title(), QStringLiteral("&View"));
            QCOMPARE(m_form->mnuHELP->title(), QStringLiteral("&Help"));
            QCOMPARE(m_form->cmdEXEC->text(), QStringLiteral("&Create"));
            QCOMPARE(m_form->cmdEXIT->text(), QStringLiteral("E&xit"));
            QVERIFY(Shown(m_form->cmdFAVORITEDIR->text()).startsWith(QLatin1String("Browse")));
            QVERIFY(Shown(m_form->cmdSAVEDIR->text()).startsWith(QLatin1String("Browse")));
        }
    }

    void statusTexts()
    {
        // Every text the status label takes during a run fits it.
        const QFontMetrics metrics(m_form->lblSTS->font());
        for (const AnsiString& status : {windowtexts::StatusScanning(), windowtexts::StatusConverting(),
                                         windowtexts::StatusDone(), windowtexts::StatusWaiting()}) {
            const QString text = ui::ToQt(status);
            QCOMPARE(HasJapanese(text), Japanese());
            QVERIFY2(metrics.horizontalAdvance(text) <= m_form->lblSTS->width(), qPrintable(text));
        }
        if (Japanese())
            QCOMPARE(ui::ToQt(windowtexts::StatusScanning()), U("解析中"));
    }

    void detailedSettings()
    {
        Texts shown;
        QVERIFY(testing_support::ShowAnswered<TForm3>(*m_form->Form3, [&](TForm3& form) {
            // Every page once shown, so that each is laid out as the user sees it.
            for (int i = 0; i < form.PageControl1->count(); ++i) {
                form.PageControl1->setCurrentIndex(i);
                QCoreApplication::processEvents();
                CheckFits(form);
            }
            shown = TextsOf(form);
            form.cmdCANCEL->click();
        }));
        CheckLanguage(shown, DetailedSettingsJapanese());
    }

    void aboutBox()
    {
        Texts shown;
        QVERIFY(testing_support::ShowAnswered<TForm2>(*m_form->Form2, [&](TForm2& form) {
            CheckFits(form);
            shown = TextsOf(form);
            form.cmdOK->click();
        }));
        CheckLanguage(shown, AboutBoxJapanese());
    }

    void folderPicker()
    {
        const std::string start = m_dir.makeDir("start");
        m_dir.makeDir("start/Links");
        m_dir.makeDir("start/" + std::string(40, 'x'));
        // The picker opens on "start" with "Links" selected: it lists both
        // folders, the long name among them.
        m_form->txtOKINI->setText(QString::fromStdString(start + "/Links"));
        QString title, instruction;
        QStringList headings, buttons;
        bool columnsFit = false;
        folderpicker::Answers().Push([&](QFileDialog& browser) {
            title = browser.windowTitle();
            if (auto* label = browser.findChild<QLabel*>(QStringLiteral("instruction")))
                instruction = label->text();
            auto* view = browser.findChild<QTreeView*>(QStringLiteral("treeView"));
            QVERIFY(view);
            browser.setViewMode(QFileDialog::Detail);
            QHeaderView* header = view->header();
            for (int i = 0; i < header->count(); ++i)
                headings << view->model()->headerData(i, Qt::Horizontal).toString();
            for (auto* button : browser.findChildren<QPushButton*>())
                if (button->isVisible())
                    buttons << button->text();
            // Once the folder is listed, every column is as wide as its
            // heading and the texts it shows (a date whole, not "…9:32:17").
            const auto fits = [&] {
                if (view->model()->rowCount(view->rootIndex()) < 2)
                    return false;
                for (int i = 0; i < header->count(); ++i) {
                    if (header->isSectionHidden(i))
                        continue;
                    const int needed = std::max(static_cast<QAbstractItemView*>(view)->sizeHintForColumn(i),
                                                header->sectionSizeHint(i));
                    if (header->sectionSize(i) < needed)
                        return false;
                }
                return true;
            };
            columnsFit = QTest::qWaitFor(fits, 10000);

            folderpicker::Cancel()(browser);
        });
        m_form->cmdFAVORITEDIR->click();
        QVERIFY(folderpicker::Answers().Empty());
        QVERIFY2(columnsFit, "the folder picker's columns are narrower than their contents");
        if (Japanese()) {
            QCOMPARE(title, U("フォルダの参照"));
            QCOMPARE(instruction, U("お気に入りのﾌｫﾙﾀﾞを選択してください。"));
        } else {
            QCOMPARE(title, QStringLiteral("Browse for Folder"));
            QCOMPARE(instruction, QStringLiteral("Choose the Favorites folder."));
            for (const QString& text : headings + buttons)
                QVERIFY2(!HasJapanese(text), qPrintable(text));
        }
    }

    void messageBox()
    {
        // The create command's question, answered Cancel: its text, caption
        // and buttons in the user's language.
        QString text, caption;
        QStringList buttons;
        modal::Answers().Push([&](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            QVERIFY(box);
            text = box->text();
            caption = box->windowTitle();
            for (QAbstractButton* button : box->buttons())
                buttons << Shown(button->text());
            msgbox::Press(msgbox::Answer::Cancel)(dialog);
        });
        m_form->cmdEXEC->click();
        QVERIFY(modal::Answers().Empty());
        buttons.sort();
        if (Japanese()) {
            QCOMPARE(text, U("HTMLﾌｧｲﾙに変換します。\n\nよろしいですか？"));
            QCOMPARE(caption, U("確認"));
            QCOMPARE(buttons, (QStringList{U("OK"), U("キャンセル")}));
        } else {
            QVERIFY2(!HasJapanese(text), qPrintable(text));
            QVERIFY2(!HasJapanese(caption), qPrintable(caption));
            QCOMPARE(buttons, (QStringList{U("Cancel"), U("OK")}));
        }
    }

    void helpCommand()
    {
        std::vector<launcher::Request> started;
        launcher::SetHook([&](const launcher::Request& request) {
            started.push_back(request);
            return launcher::Result{};
        });
        m_form->mnuHELPDISP->trigger();
        launcher::SetHook({});
        QCOMPARE(started.size(), std::size_t(1));
        const QString uri = QString::fromStdString(started.front().target);
        const QString page = Japanese() ? QStringLiteral("/zelkman.html") : QStringLiteral("/zelkman_en.html");
        QVERIFY2(uri.startsWith(QLatin1String("file:")) && uri.endsWith(page), qPrintable(uri));
    }
};

QTEST_MAIN(LanguageTest)
#include "Language_guitest.moc"
