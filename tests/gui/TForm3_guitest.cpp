// The detailed settings dialog as the user meets it: real windows on the
// offscreen platform, each modal show answered from inside its modal loop.
#include "platform/ShiftJis.h"
#include "gui/UiSetup.h"
#include "settings/SettingsFile.h"
#include "gui/TForm3.h"
#include "support/Forms.h"
#include "support/TempDir.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <functional>

using settings::DetailedSettings;
using Field = AnsiString DetailedSettings::*;

namespace {

// Settings are compared as raw bytes, so a CR LF is not taken for a bare line feed and a Shift_JIS
// text is checked without being decoded first. A byte array also lets QCOMPARE print both sides
// when they differ.
QByteArray Bytes(const AnsiString& s)
{
    return QByteArray::fromStdString(s);
}

// Settings as a settings file might hold them, none at its default.
DetailedSettings Custom()
{
    // The line breaks are CR LF because that is how MemoText() returns them; with bare line feeds
    // a text that went into a memo and came back through Shown() would no longer compare equal.
    // The style text also holds full-width letters, to take the Shift_JIS conversion along.
    DetailedSettings d;
    d.strIMFORMAT = "<B>[@]</B>";
    d.strMFORMAT = "<H2>[@]</H2>\r\n<HR>";
    d.strLFORMAT = "<LI><A HREF=\"[@URL]\" TARGET=\"[@TARGET]\">[@TITLE]</A>";
    d.strTARGET = "main";
    d.strFRAME1 = "index";
    d.strFRAME2 = "body";
    d.strSTYLE = sjis::FromUtf8("<STYLE>\r\nBODY { font-family: \"ＭＳ ゴシック\"; }\r\n</STYLE>");
    return d;
}

// The text that each control shows, as a setting would hold it.
DetailedSettings Shown(const TForm3& f)
{
    // The way back from the controls to a record: memos go through MemoText(), which restores the
    // CR LF breaks, and one-line controls through ui::FromQt(). For the combo box it is the text
    // in the edit field that counts, not the selected item.
    DetailedSettings d;
    d.strIMFORMAT = TForm3::MemoText(f.txtMOKUJIFORMAT);
    d.strMFORMAT = TForm3::MemoText(f.txtMIDASHI);
    d.strLFORMAT = TForm3::MemoText(f.txtLINE);
    d.strTARGET = ui::FromQt(f.cmbTARGET->currentText());
    d.strFRAME1 = ui::FromQt(f.txtLINKIDXFILE->text());
    d.strFRAME2 = ui::FromQt(f.txtLINKFILE->text());
    d.strSTYLE = TForm3::MemoText(f.txtSTYLE);
    return d;
}

// Goes field by field so that a failure names the setting. The first QCOMPARE that fails leaves
// this helper only; later fields are then not compared, and the calling test carries on.
void CompareSettings(const DetailedSettings& actual, const DetailedSettings& expected)
{
    QCOMPARE(Bytes(actual.strIMFORMAT), Bytes(expected.strIMFORMAT));
    QCOMPARE(Bytes(actual.strMFORMAT), Bytes(expected.strMFORMAT));
    QCOMPARE(Bytes(actual.strLFORMAT), Bytes(expected.strLFORMAT));
    QCOMPARE(Bytes(actual.strTARGET), Bytes(expected.strTARGET));
    QCOMPARE(Bytes(actual.strFRAME1), Bytes(expected.strFRAME1));
    QCOMPARE(Bytes(actual.strFRAME2), Bytes(expected.strFRAME2));
    QCOMPARE(Bytes(actual.strSTYLE), Bytes(expected.strSTYLE));
}

// Reads the drop-down list alone; what stands in the edit field of an editable combo box may be a
// text that is not among these.
QStringList Items(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// The seven settings in their order of declaration.
const Field kFields[] = {
    &DetailedSettings::strIMFORMAT, &DetailedSettings::strMFORMAT, &DetailedSettings::strLFORMAT,
    &DetailedSettings::strTARGET,   &DetailedSettings::strFRAME1,  &DetailedSettings::strFRAME2,
    &DetailedSettings::strSTYLE,
};

// The order matters: linkTarget_data() picks by position, 0 being the empty item and 4 being
// _parent.
const QStringList kTargets = {"", "_self", "_top", "_blank", "_parent"};

} // namespace

using testing_support::Activate;

// Each test builds a record, gives it to a TForm3, and shows the form modally with a lambda that
// plays the user and closes it. The form works on the caller's record: a show copies the settings
// into the controls, and OK writes the controls back, so the tests look at the record after Show()
// returns. Many tests show the same form more than once, because its open page and the text of a
// control whose setting is empty carry over from one show to the next.
class TForm3Test : public QObject {
    Q_OBJECT

    QWidget m_main;

    // Shows `form` modally; `answer` runs while it is up.
    static void Show(TForm3& form, const std::function<void(TForm3&)>& answer)
    {
        // The check catches a show that was not answered; failures inside the lambda are recorded
        // there and do not stop the test that called.
        QVERIFY(testing_support::ShowAnswered(form, answer));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(testing_support::SetUpFormsAndMainWindow(m_main));
    }

    void firstShow_data()
    {
        QTest::addColumn<bool>("defaults");
        QTest::newRow("defaults") << true;
        QTest::newRow("settings file values") << false;
    }
    void firstShow()
    {
        QFETCH(bool, defaults);
        DetailedSettings loaded = defaults ? DetailedSettings::Defaults() : Custom();
        // The form refers to this record and does not keep a copy, so the record is declared first
        // and outlives it.
        TForm3 form(loaded, &m_main);
        Show(form, [&](TForm3& f) {
            QCOMPARE(f.windowTitle(), ui::Text("詳細設定"));
            QCOMPARE(f.size(), QSize(490, 209));
            QCOMPARE(f.minimumSize(), QSize(490, 209));
            QCOMPARE(f.maximumSize(), QSize(490, 209));
            QCOMPARE(f.pos(), QPoint(130, 240));
            // Run with both rows, this proves that the values come from the record: with defaults
            // alone, texts fixed in the form's design could pass as well.
            CompareSettings(Shown(f), loaded);
            QCOMPARE(Items(f.cmbTARGET), kTargets);
            QCOMPARE(f.PageControl1->currentWidget(), f.TabSheet2);
            QVERIFY(f.cmdOK->isDefault());
            f.cmdCANCEL->click();
        });
    }

    // Every control where the form's design has it, with its text.
    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        // The name serves twice, as the row's tag in the test log and as the object name that
        // controls() looks for. Geometry is relative to the parent named beside it, so the two
        // belong together.
        const auto row = [](const char* name, const char* parent, QRect r, const char* text) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << r
                                << ui::Text(text);
        };
        row("PageControl1", "Form3", {4, 4, 481, 173}, "");
        row("txtMOKUJIFORMAT", "TabSheet2", {0, 20, 473, 33}, "");
        row("cmdMOKUJIFORMAT", "TabSheet2", {390, 56, 81, 21}, "初期値に戻す");
        row("txtMIDASHI", "TabSheet2", {0, 80, 473, 33}, "");
        row("cmdMIDASHIDEF", "TabSheet2", {390, 116, 81, 21}, "初期値に戻す");
        row("txtLINE", "TabSheet1", {0, 20, 473, 45}, "");
        row("cmdLINEDEF", "TabSheet1", {390, 68, 81, 21}, "初期値に戻す");
        // These are texts of the form's design. controls() never shows the form, so no setting has
        // been put into the controls yet, and the combo box reads _blank although its list is
        // still empty.
        row("cmbTARGET", "TabSheet1", {200, 118, 93, 20}, "_blank");
        row("txtLINKIDXFILE", "TabSheet3", {64, 20, 125, 20}, "left");
        row("txtLINKFILE", "TabSheet3", {64, 44, 125, 20}, "right");
        row("cmdFRAME", "TabSheet3", {106, 68, 81, 21}, "初期値に戻す");
        row("txtSTYLE", "TabSheet4", {0, 20, 473, 101}, "");
        row("cmdSTYLE", "TabSheet4", {390, 124, 81, 21}, "初期値に戻す");
        row("cmdALLDEF", "Form3", {6, 184, 103, 21}, "全て初期値に戻す");
        row("cmdOK", "Form3", {332, 183, 73, 21}, "OK");
        row("cmdCANCEL", "Form3", {412, 183, 73, 21}, "キャンセル");
        // Labels size themselves to their text; only their place is given.
        row("Label1", "TabSheet2", {4, 2, 0, 0}, "目次ﾍﾟｰｼﾞの見出しのﾌｫｰﾏｯﾄ設定");
        row("Label2", "TabSheet2", {4, 62, 0, 0}, "ﾘﾝｸ一覧ﾍﾟｰｼﾞの見出しのﾌｫｰﾏｯﾄ設定");
        row("Label3", "TabSheet2", {4, 116, 0, 0}, "書式説明");
        row("Label4", "TabSheet2", {4, 132, 0, 0}, "[@] 　：　見出しが代入されます");
        row("Label5", "TabSheet1", {4, 2, 0, 0}, "ﾘﾝｸ一覧ﾍﾟｰｼﾞのﾘﾝｸ行のﾌｫｰﾏｯﾄ設定");
        row("Label6", "TabSheet1", {4, 72, 0, 0}, "書式説明");
        row("Label7", "TabSheet1", {4, 88, 0, 0}, "[@URL]　　：　URLが代入されます");
        row("Label8", "TabSheet1", {4, 104, 0, 0}, "[@TITLE] 　：　ﾀｲﾄﾙ名が代入されます");
        row("Label9", "TabSheet1", {4, 122, 0, 0}, "[@TARGET]　：　ﾘﾝｸのTARGET設定");
        row("Label10", "TabSheet3", {4, 2, 0, 0}, "ﾌﾚｰﾑ名(TARGET名)設定");
        row("Label11", "TabSheet3", {4, 24, 0, 0}, "目次ﾍﾟｰｼﾞ");
        row("Label12", "TabSheet3", {4, 48, 0, 0}, "一覧ﾍﾟｰｼﾞ");
        row("Label13", "TabSheet4", {4, 2, 0, 0}, "スタイルシートの設定");
        row("Label14", "TabSheet4", {4, 128, 0, 0}, "目次ﾍﾟｰｼﾞ、ﾘﾝｸ一覧ﾍﾟｰｼﾞどちらにも反映されます。");
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        DetailedSettings empty;
        TForm3 form(empty, &m_main);
        // The lookup goes by object name through all levels of the form, so the parent has to be
        // checked separately: a control on the wrong page could have the right coordinates.
        auto* widget = form.findChild<QWidget*>(name);
        QVERIFY(widget);
        QCOMPARE(widget->parentWidget()->objectName(), parent);
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            QCOMPARE(label->pos(), geometry.topLeft());
            QCOMPARE(label->text(), text);
            // The whole text fits.
            QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(text));
            // The label rows give 0, 0 as size, so the full geometry comparison below must not be
            // reached for them.
            return;
        }
        QCOMPARE(widget->geometry(), geometry);
        // Each kind of control keeps its text in a different property. The tab widget matches none
        // of these branches, and only its parent and place are checked.
        if (auto* button = qobject_cast<QPushButton*>(widget))
            QCOMPARE(button->text(), text);
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            QCOMPARE(edit->text(), text);
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            QCOMPARE(combo->currentText(), text);
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
            QCOMPARE(memo->toPlainText(), text);
    }

    void pagesAndFonts()
    {
        DetailedSettings empty;
        TForm3 form(empty, &m_main);
        QCOMPARE(form.PageControl1->count(), 4);
        const QStringList captions = {ui::Text("見出し"), ui::Text("リンク"), ui::Text("フレーム"),
                                      ui::Text("スタイルシート")};
        // The pages stand in the order of their tabs, not of their numbers: TabSheet2 is the first
        // tab and TabSheet1 the second.
        const QList<QWidget*> pages = {form.TabSheet2, form.TabSheet1, form.TabSheet3,
                                       form.TabSheet4};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(form.PageControl1->tabText(i), captions[i]);
            QCOMPARE(form.PageControl1->widget(i), pages[i]);
        }
        QCOMPARE(form.font(), ui::FormFont());
        const QList<QWidget*> fixed = {form.txtMOKUJIFORMAT, form.txtMIDASHI, form.txtLINE,
                                       form.txtSTYLE, form.cmbTARGET, form.txtLINKIDXFILE,
                                       form.txtLINKFILE};
        for (QWidget* w : fixed)
            QCOMPARE(w->font(), ui::FixedFont());
        for (QPlainTextEdit* memo :
             {form.txtMOKUJIFORMAT, form.txtMIDASHI, form.txtLINE, form.txtSTYLE}) {
            // The bar is there even when the text is short, so the width left for wrapping does
            // not change as the text grows.
            QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
            QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
            QVERIFY(memo->toPlainText().isEmpty());
        }
        QVERIFY(form.cmbTARGET->isEditable());
        // The list is filled by showing the form, not by building it; compare firstShow(), which
        // finds five items.
        QCOMPARE(form.cmbTARGET->count(), 0);
        // Shown, every page holds its controls whole, none over another.
        Show(form, [&](TForm3& f) {
            for (QWidget* page : pages) {
                f.PageControl1->setCurrentWidget(page);
                // Only direct children share the page's coordinates. The inner parts of a memo or
                // combo box are placed relative to their own parent, so comparing their rectangles
                // here would mean nothing.
                const auto children = page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
                for (QWidget* child : children) {
                    QVERIFY2(page->rect().contains(child->geometry()),
                             qPrintable(child->objectName()));
                    // Each pair is met twice, once from either side, which does no harm; a control
                    // is let off only against itself.
                    for (QWidget* other : children) {
                        QVERIFY2(other == child || !other->geometry().intersects(child->geometry()),
                                 qPrintable(child->objectName() + " " + other->objectName()));
                    }
                }
            }
            f.cmdCANCEL->click();
        });
    }

    // The list is filled again at every show, so it has to be emptied as well: ten shows that
    // merely added would leave fifty items.
    void tenShowsLeaveFiveItems()
    {
        DetailedSettings loaded = DetailedSettings::Defaults();
        TForm3 form(loaded, &m_main);
        for (int i = 0; i < 10; ++i) {
            Show(form, [](TForm3& f) {
                QCOMPARE(Items(f.cmbTARGET), kTargets);
                QCOMPARE(f.cmbTARGET->currentText(), QStringLiteral("_blank"));
                f.cmdCANCEL->click();
            });
        }
        // Checked once more after the last close, since the checks inside the loop see the list
        // only while the form is up.
        QCOMPARE(Items(form.cmbTARGET), kTargets);
    }

    // Cancel, the title bar's close box and Esc change no setting.
    void cancelKeepsSettings_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("cmdCANCEL") << 0;
        QTest::newRow("title bar") << 1;
    }
    void cancelKeepsSettings()
    {
        QFETCH(int, how);
        DetailedSettings loaded = Custom();
        TForm3 form(loaded, &m_main);
        Show(form, [&](TForm3& f) {
            // One edit for each kind of control, memo, line edit and combo box, each of them on a
            // different page, so a stray write from any of these would show in the record.
            f.txtMIDASHI->setPlainText(QStringLiteral("edited"));
            f.txtLINKFILE->setText(QStringLiteral("edited"));
            f.cmbTARGET->setEditText(QStringLiteral("_top"));
            if (how == 0)
                f.cmdCANCEL->click();
            else
                f.close();
            // Both ways out must really close the form; otherwise the unchanged record below would
            // prove nothing.
            QVERIFY(!f.isVisible());
        });
        CompareSettings(loaded, Custom());
        // The next show puts the settings back into the controls.
        Show(form, [&](TForm3& f) {
            CompareSettings(Shown(f), Custom());
            f.cmdCANCEL->click();
        });
    }

    void escapeDoesNothing()
    {
        DetailedSettings loaded = Custom();
        TForm3 form(loaded, &m_main);
        Show(form, [&](TForm3& f) {
            QVERIFY(Activate(f));
            f.txtMIDASHI->setFocus();
            f.txtMIDASHI->setPlainText(QStringLiteral("edited"));
            // QDialog closes on Esc by default, and a key that a child ignores moves up to the
            // dialog. The key is therefore sent to a memo, to a button and to the form itself.
            for (QWidget* target : {static_cast<QWidget*>(f.txtMIDASHI),
                                    static_cast<QWidget*>(f.cmdOK), static_cast<QWidget*>(&f)}) {
                QTest::keyClick(target, Qt::Key_Escape);
                QVERIFY(f.isVisible());
            }
            // QDialog::Rejected is 0 too, so this value alone would not tell an open form from a
            // cancelled one; the visibility checks above do that.
            QCOMPARE(f.result(), 0);
            f.cmdCANCEL->click();
        });
        CompareSettings(loaded, Custom());
    }

    // Three shows of one form in a row. The first empties the memo and stores the empty text with
    // OK, the second types into it and cancels, and the third finds what was typed although the
    // record still holds nothing. The same form object has to be used throughout, since the typed
    // text lives only in its control.
    void emptiedMemoWithOk()
    {
        DetailedSettings loaded = DetailedSettings::Defaults();
        TForm3 form(loaded, &m_main);
        Show(form, [](TForm3& f) {
            f.txtMIDASHI->clear();
            f.cmdOK->click();
        });
        QCOMPARE(Bytes(loaded.strMFORMAT), QByteArray());
        // Everything else went back unchanged.
        DetailedSettings expected = DetailedSettings::Defaults();
        // Starting from the defaults and clearing a single field makes the comparison cover the
        // six others as well.
        expected.strMFORMAT.clear();
        CompareSettings(loaded, expected);

        // An empty setting is not put into its control: what was typed stays.
        Show(form, [](TForm3& f) {
            // Still empty from the clear() in the show before; the default text has not come back.
            QVERIFY(f.txtMIDASHI->toPlainText().isEmpty());
            QVERIFY(Activate(f));
            f.txtMIDASHI->setFocus();
            QTest::keyClicks(f.txtMIDASHI, QStringLiteral("typed"));
            f.cmdCANCEL->click();
        });
        // Cancel kept the typed text out of the record, even though it stays in the memo.
        QCOMPARE(Bytes(loaded.strMFORMAT), QByteArray());
        Show(form, [](TForm3& f) {
            QCOMPARE(f.txtMIDASHI->toPlainText(), QStringLiteral("typed"));
            f.cmdCANCEL->click();
        });
    }

    // The link target: an item picked from the list or a name typed.
    void linkTarget_data()
    {
        QTest::addColumn<int>("pick");     // item to pick, or -1 to type
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("empty item") << 0 << QString() << QByteArray("");
        QTest::newRow("_parent") << 4 << QString() << QByteArray("_parent");
        QTest::newRow("typed main") << -1 << QStringLiteral("main") << QByteArray("main");
        // The blanks must survive, and the text must not be taken for the list item _top.
        QTest::newRow("typed with blanks") << -1 << QStringLiteral(" _top ")
                                           << QByteArray(" _top ");
    }
    void linkTarget()
    {
        QFETCH(int, pick);
        QFETCH(QString, typed);
        QFETCH(QByteArray, stored);
        DetailedSettings loaded = DetailedSettings::Defaults();
        TForm3 form(loaded, &m_main);
        Show(form, [&](TForm3& f) {
            // The combo box is on the second tab, and a control on a hidden page can neither open
            // its list nor take the focus.
            f.PageControl1->setCurrentWidget(f.TabSheet1);
            QVERIFY(Activate(f));
            if (pick >= 0) {
                // Through the drop-down list, as a user picks it.
                f.cmbTARGET->showPopup();
                QAbstractItemView* view = f.cmbTARGET->view();
                QVERIFY(view->isVisible());
                // visualRect() answers in coordinates of the view's viewport, so the click goes to
                // the viewport and not to the view.
                const QRect item = view->visualRect(view->model()->index(pick, 0));
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
            } else {
                f.cmbTARGET->setFocus();
                // The default _blank is in the field at this point; without removing it, typing
                // main would give _blankmain.
                f.cmbTARGET->lineEdit()->selectAll();
                QTest::keyClick(f.cmbTARGET, Qt::Key_Delete);
                QTest::keyClicks(f.cmbTARGET, typed);
            }
            // A typed name is used for the setting but not added to the list, which stays at its
            // five items.
            QCOMPARE(f.cmbTARGET->count(), 5);
            f.cmdOK->click();
        });
        QCOMPARE(Bytes(loaded.strTARGET), stored);
        // The second show proves that a stored name outside the list, such as main, is put back
        // into the edit field while the list stays as it was.
        Show(form, [&](TForm3& f) {
            QCOMPARE(Bytes(ui::FromQt(f.cmbTARGET->currentText())), stored);
            QCOMPARE(Items(f.cmbTARGET), kTargets);
            f.cmdCANCEL->click();
        });
    }

    // OK stores every text as it stands: blanks, line breaks (CR LF), every
    // character typed.
    void okStoresTextsUnchanged_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("stored");
        // An index into kFields, naming the one setting that the row's control is stored in: 4 is
        // strFRAME1, for example, and 2 is strLFORMAT.
        QTest::addColumn<int>("field");
        QTest::newRow("index frame name with blanks")
            << "txtLINKIDXFILE" << "  left " << QByteArray("  left ") << 4;
        QTest::newRow("list frame name with blanks")
            << "txtLINKFILE" << " r i g h t  " << QByteArray(" r i g h t  ") << 5;
        // Three full-width characters become six bytes of Shift_JIS, and the leading full-width
        // blank is kept like a plain one.
        QTest::newRow("frame name in full-width letters")
            << "txtLINKFILE" << ui::Text("　目次") << QByteArray("\x81\x40\x96\xda\x8e\x9f") << 5;
        // Each line feed of the memo is stored as CR LF, the one at the very end included, so a
        // closing line break is not lost.
        QTest::newRow("memo lines") << "txtLINE" << "<LI>\n[@TITLE]\n" << QByteArray("<LI>\r\n[@TITLE]\r\n")
                                    << 2;
        // The reference becomes a single character in the memo and has to come out as the same
        // six-character reference when OK stores it.
        QTest::newRow("memo with a character reference")
            << "txtMOKUJIFORMAT" << "[@]&#160;|" << QByteArray("[@]&#160;|") << 0;
        QTest::newRow("memo of blanks only") << "txtSTYLE" << "  " << QByteArray("  ") << 6;
    }
    void okStoresTextsUnchanged()
    {
        QFETCH(QString, control);
        QFETCH(QString, text);
        QFETCH(QByteArray, stored);
        QFETCH(int, field);
        DetailedSettings loaded = Custom();
        TForm3 form(loaded, &m_main);
        Show(form, [&](TForm3& f) {
            QWidget* widget = f.findChild<QWidget*>(control);
            if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
                // A character reference reaches the memo as its character.
                memo->setPlainText(ui::ToQt(sjis::FromUtf8(text.toStdString())));
            } else {
                // A row whose control is neither a memo nor a line edit stops here, before
                // anything is written through a null pointer.
                auto* edit = qobject_cast<QLineEdit*>(widget);
                QVERIFY(edit);
                edit->setText(text);
            }
            f.cmdOK->click();
        });
        DetailedSettings expected = Custom();
        // The member pointer picks the field that the row is about. For the row with index 5 only
        // strFRAME2 is replaced, so the comparison also proves that OK wrote the other six back as
        // they were.
        expected.*kFields[field] = stored.toStdString();
        CompareSettings(loaded, expected);
    }

    // Each page's button puts back the defaults of its own controls only.
    void defaultButtons_data()
    {
        QTest::addColumn<QString>("button");
        // Positions in kFields of the settings that the button resets. The first two buttons share
        // a page, yet each restores just its own memo, while cmdLINEDEF covers two settings, the
        // line format and the target.
        QTest::addColumn<QList<int>>("reset");
        QTest::newRow("cmdMOKUJIFORMAT") << "cmdMOKUJIFORMAT" << QList<int>{0};
        QTest::newRow("cmdMIDASHIDEF") << "cmdMIDASHIDEF" << QList<int>{1};
        QTest::newRow("cmdLINEDEF") << "cmdLINEDEF" << QList<int>{2, 3};
        QTest::newRow("cmdFRAME") << "cmdFRAME" << QList<int>{4, 5};
        QTest::newRow("cmdSTYLE") << "cmdSTYLE" << QList<int>{6};
        QTest::newRow("cmdALLDEF") << "cmdALLDEF" << QList<int>{0, 1, 2, 3, 4, 5, 6};
    }
    void defaultButtons()
    {
        QFETCH(QString, button);
        QFETCH(QList<int>, reset);
        // Starting from Custom() makes every reset visible, because none of its values is a
        // default; a button that did too much or too little would leave a difference.
        DetailedSettings expected = Custom();
        for (int i : reset)
            expected.*kFields[i] = DetailedSettings::Defaults().*kFields[i];

        // Each button is tried twice with a new record and a new form: closed with Cancel, the
        // record must still be Custom(); closed with OK, it must have taken over what the controls
        // showed.
        for (bool ok : {false, true}) {
            DetailedSettings loaded = Custom();
            TForm3 form(loaded, &m_main);
            Show(form, [&](TForm3& f) {
                f.findChild<QPushButton*>(button)->click();
                CompareSettings(Shown(f), expected);
                // The buttons change the controls only.
                CompareSettings(loaded, Custom());
                (ok ? f.cmdOK : f.cmdCANCEL)->click();
            });
            CompareSettings(loaded, ok ? expected : Custom());
        }
    }

    // One form is shown four times. It opens on TabSheet2, then on TabSheet3, TabSheet4 and
    // TabSheet1, each being the page left open in the show before, whichever way that show was
    // closed.
    void pageShownIsTheLastActive()
    {
        DetailedSettings loaded = DetailedSettings::Defaults();
        TForm3 form(loaded, &m_main);
        // The number says how the show ends: 0 by cmdCANCEL, 1 by cmdOK, 2 by close().
        const QList<std::pair<QWidget*, int>> steps = {
            {form.TabSheet3, 0}, {form.TabSheet4, 1}, {form.TabSheet1, 2}};
        QWidget* expected = form.TabSheet2;
        for (const auto& [page, close] : steps) {
            Show(form, [&](TForm3& f) {
                QCOMPARE(f.PageControl1->currentWidget(), expected);
                f.PageControl1->setCurrentWidget(page);
                if (close == 0)
                    f.cmdCANCEL->click();
                else if (close == 1)
                    f.cmdOK->click();
                else
                    f.close();
            });
            expected = page;
        }
        // Each page is checked in the show after the one that selected it, so the last step needs
        // this extra show.
        Show(form, [&](TForm3& f) {
            QCOMPARE(f.PageControl1->currentWidget(), expected);
            f.cmdCANCEL->click();
        });
    }

    // Enter presses cmdOK from a one-line edit and from the combo box.
    void enterPressesOk_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("txtLINKIDXFILE") << "txtLINKIDXFILE";
        QTest::newRow("cmbTARGET") << "cmbTARGET";
    }
    void enterPressesOk()
    {
        QFETCH(QString, control);
        DetailedSettings loaded = DetailedSettings::Defaults();
        TForm3 form(loaded, &m_main);
        Show(form, [&](TForm3& f) {
            QWidget* widget = f.findChild<QWidget*>(control);
            // The control's parent is its page; that page has to be in front before the control
            // can take the focus and the keys.
            f.PageControl1->setCurrentWidget(widget->parentWidget());
            QVERIFY(Activate(f));
            widget->setFocus();
            // Typed so that the record shows whether Enter really stored the text: the letter
            // lands behind the default, giving leftX or _blankX.
            QTest::keyClicks(widget, QStringLiteral("X"));
            QTest::keyClick(widget, Qt::Key_Return);
            QVERIFY(!f.isVisible());
            QCOMPARE(f.result(), int(QDialog::Accepted));
        });
        // One condition serves both rows, since each changes only its own setting and neither
        // default ends in X.
        QVERIFY(loaded.strFRAME1 == "leftX" || loaded.strTARGET == "_blankX");
        // By default Qt adds the text of an editable combo box to its list on Enter; the count
        // shows that this form does not.
        QCOMPARE(form.cmbTARGET->count(), 5);
    }

    void tabOrder()
    {
        DetailedSettings loaded = DetailedSettings::Defaults();
        TForm3 form(loaded, &m_main);
        // Starts on the tab bar, presses Tab the given number of times and notes where the focus
        // is after each press. Starting at the bar gives each page the same point of departure,
        // whatever had the focus before.
        const auto walk = [](TForm3& f, QWidget* page, int steps) {
            f.PageControl1->setCurrentWidget(page);
            f.PageControl1->tabBar()->setFocus();
            QStringList names;
            for (int i = 0; i < steps; ++i) {
                // The key goes to whichever widget has the focus now, since the focus has moved on
                // with each press before.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                names << QApplication::focusWidget()->objectName();
            }
            return names;
        };
        Show(form, [&](TForm3& f) {
            QVERIFY(Activate(f));
            // Seven steps follow this page through to the form's three buttons at the bottom. The
            // other pages stop at cmdALLDEF, because from there on the order is that of the form
            // and was seen here.
            QCOMPARE(walk(f, f.TabSheet2, 7),
                     QStringList({"txtMOKUJIFORMAT", "cmdMOKUJIFORMAT", "txtMIDASHI",
                                  "cmdMIDASHIDEF", "cmdALLDEF", "cmdOK", "cmdCANCEL"}));
            QCOMPARE(walk(f, f.TabSheet1, 4),
                     QStringList({"txtLINE", "cmdLINEDEF", "cmbTARGET", "cmdALLDEF"}));
            // The friend-link choice, a later addition, comes after the page's own controls.
            QCOMPARE(walk(f, f.TabSheet3, 5),
                     QStringList({"txtLINKIDXFILE", "txtLINKFILE", "cmdFRAME", "chkFRIEND", "cmdALLDEF"}));
            QCOMPARE(walk(f, f.TabSheet4, 3), QStringList({"txtSTYLE", "cmdSTYLE", "cmdALLDEF"}));
            f.cmdCANCEL->click();
        });
    }

    // OK changes the record in memory only; the file follows when the main
    // window saves at its close.
    void settingsFileUnchangedAfterOk()
    {
        // The settings file lives in this directory, so the test does not touch the settings of a
        // real user.
        testing_support::TempDir dir;
        settings::SettingsRecord record = settings::SettingsRecord::AsCreated();
        record.strINIFILE = dir / "zelk.ini";
        // The file must start with values other than the defaults; otherwise a write triggered by
        // OK would leave the same bytes and go unnoticed.
        record.detail = Custom();
        settings::SaveSettingsRecord(record);
        const std::string before = testing_support::ReadFile(record.strINIFILE);
        // Two empty texts would compare equal further down, so the file must be known to hold
        // something.
        QVERIFY(!before.empty());

        // The form is given the detail part of the record, so OK changes the very record that is
        // saved again below.
        TForm3 form(record.detail, &m_main);
        Show(form, [](TForm3& f) {
            f.cmdALLDEF->click();
            f.cmdOK->click();
        });
        CompareSettings(record.detail, DetailedSettings::Defaults());
        QCOMPARE(QByteArray::fromStdString(testing_support::ReadFile(record.strINIFILE)),
                 QByteArray::fromStdString(before));

        // The save by hand stands in for the one at the main window's close, and shows that the
        // changed record does reach the file.
        settings::SaveSettingsRecord(record);
        settings::SettingsRecord reloaded = settings::SettingsRecord::AsCreated();
        // Only the path is carried over to the new record; the detail settings compared at the end
        // are the ones it holds after loading from that file.
        reloaded.strINIFILE = record.strINIFILE;
        settings::LoadSettingsRecord(reloaded);
        CompareSettings(reloaded.detail, DetailedSettings::Defaults());
    }
};

QTEST_MAIN(TForm3Test)
#include "TForm3_guitest.moc"
