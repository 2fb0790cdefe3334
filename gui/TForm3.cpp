/*
 * Builds a tabbed dialog whose controls edit a settings record held by reference. The controls are
 * created once, in the constructor; FormShow fills them from the record at each show, and
 * cmdOKClick copies them back before closing. The buttons that restore defaults change the
 * controls alone, so their effect reaches the record through OK and not through Cancel. Memo texts
 * go in through ui::MemoToQt and come out through MemoText, which convert between the record's CR
 * LF breaks and the widget's own.
 */
#include "gui/TForm3.h"

#include "gui/FormControls.h"
#include "gui/UiSetup.h"

#include <QComboBox>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocument>

namespace {

using form::AutoSizeLabel;
using form::Button;
using form::Place;

// A memo: fixed-pitch font, a vertical scroll bar, long lines wrapped on
// screen, Tab moving on to the next control.
QPlainTextEdit* Memo(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    auto* memo = Place(new QPlainTextEdit(parent), name, x, y, w, h);
    memo->setFont(ui::FixedFont());
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // With the horizontal scroll bar off, a long run without spaces, such as a URL, must be
    // breakable anywhere or its end would be out of sight. The wrapping is visual: it adds no line
    // breaks to the document, so MemoText doesn't return any for it.
    memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    memo->setTabChangesFocus(true);
    return memo;
}

QLineEdit* FixedEdit(QWidget* parent, const char* name, const char* text, int x, int y, int w,
                     int h)
{
    auto* edit = Place(new QLineEdit(QString::fromLatin1(text), parent), name, x, y, w, h);
    edit->setFont(ui::FixedFont());
    edit->setTextMargins(1, 0, 1, 0);
    return edit;
}

QWidget* Page(QTabWidget* pages, const char* name, const QString& caption)
{
    // Created without a parent because addTab gives it one: the tab widget then owns the page and
    // the controls placed on it.
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    pages->addTab(page, caption);
    return page;
}

} // namespace

// The record is kept by reference, not copied, so it must outlive the dialog.
TForm3::TForm3(settings::DetailedSettings& settings, QWidget* mainWindow)
    : ModalForm(mainWindow, tr("詳細設定"), 490, 209), m_settings(settings)
{
    setObjectName(QStringLiteral("Form3"));
    BuildControls();
}

void TForm3::BuildControls()
{
    // Created in tab order: the page control and the controls of its pages,
    // then cmdALLDEF, cmdOK, cmdCANCEL.
    PageControl1 = Place(new QTabWidget(this), "PageControl1", 4, 4, 481, 173);

    TabSheet2 = Page(PageControl1, "TabSheet2", tr("見出し"));
    Label1 = AutoSizeLabel(TabSheet2, "Label1", tr("目次ﾍﾟｰｼﾞの見出しのﾌｫｰﾏｯﾄ設定"), 4, 2);
    txtMOKUJIFORMAT = Memo(TabSheet2, "txtMOKUJIFORMAT", 0, 20, 473, 33);
    cmdMOKUJIFORMAT = Button(TabSheet2, "cmdMOKUJIFORMAT", tr("初期値に戻す"), 390, 56, 81, 21);
    Label2 = AutoSizeLabel(TabSheet2, "Label2", tr("ﾘﾝｸ一覧ﾍﾟｰｼﾞの見出しのﾌｫｰﾏｯﾄ設定"), 4, 62);
    txtMIDASHI = Memo(TabSheet2, "txtMIDASHI", 0, 80, 473, 33);
    cmdMIDASHIDEF = Button(TabSheet2, "cmdMIDASHIDEF", tr("初期値に戻す"), 390, 116, 81, 21);
    Label3 = AutoSizeLabel(TabSheet2, "Label3", tr("書式説明"), 4, 116);
    Label4 = AutoSizeLabel(TabSheet2, "Label4", tr("[@] 　：　見出しが代入されます"), 4, 132);

    TabSheet1 = Page(PageControl1, "TabSheet1", tr("リンク"));
    Label5 = AutoSizeLabel(TabSheet1, "Label5", tr("ﾘﾝｸ一覧ﾍﾟｰｼﾞのﾘﾝｸ行のﾌｫｰﾏｯﾄ設定"), 4, 2);
    txtLINE = Memo(TabSheet1, "txtLINE", 0, 20, 473, 45);
    cmdLINEDEF = Button(TabSheet1, "cmdLINEDEF", tr("初期値に戻す"), 390, 68, 81, 21);
    cmbTARGET = Place(new QComboBox(TabSheet1), "cmbTARGET", 200, 118, 93, 20);
    cmbTARGET->setFont(ui::FixedFont());
    cmbTARGET->setEditable(true);
    // The user picks an item or types any text: nothing typed is completed
    // from the list or added to it.
    cmbTARGET->setInsertPolicy(QComboBox::NoInsert);
    cmbTARGET->setCompleter(nullptr);
    // Lasts until the first FormShow, which empties the field and refills it from strTARGET.
    cmbTARGET->setEditText(QStringLiteral("_blank"));
    Label6 = AutoSizeLabel(TabSheet1, "Label6", tr("書式説明"), 4, 72);
    Label7 = AutoSizeLabel(TabSheet1, "Label7", tr("[@URL]　　：　URLが代入されます"), 4, 88);
    Label8 = AutoSizeLabel(TabSheet1, "Label8", tr("[@TITLE] 　：　ﾀｲﾄﾙ名が代入されます"), 4, 104);
    Label9 = AutoSizeLabel(TabSheet1, "Label9", tr("[@TARGET]　：　ﾘﾝｸのTARGET設定"), 4, 122);

    TabSheet3 = Page(PageControl1, "TabSheet3", tr("フレーム"));
    Label10 = AutoSizeLabel(TabSheet3, "Label10", tr("ﾌﾚｰﾑ名(TARGET名)設定"), 4, 2);
    Label11 = AutoSizeLabel(TabSheet3, "Label11", tr("目次ﾍﾟｰｼﾞ"), 4, 24);
    // This starting text stays in the field for as long as strFRAME1 is empty when the form is
    // shown; the same holds for "right" and strFRAME2 below.
    txtLINKIDXFILE = FixedEdit(TabSheet3, "txtLINKIDXFILE", "left", 64, 20, 125, 20);
    Label12 = AutoSizeLabel(TabSheet3, "Label12", tr("一覧ﾍﾟｰｼﾞ"), 4, 48);
    txtLINKFILE = FixedEdit(TabSheet3, "txtLINKFILE", "right", 64, 44, 125, 20);
    cmdFRAME = Button(TabSheet3, "cmdFRAME", tr("初期値に戻す"), 106, 68, 81, 21);
    // A later addition, in the page's free room below the frame names.
    chkFRIEND = form::Place(new QCheckBox(tr("ﾘﾝｸ一覧ﾍﾟｰｼﾞの最後にお友達ﾘﾝｸを付ける"), TabSheet3), "chkFRIEND",
                            4, 104, 465, 17);
    chkFRIEND->setChecked(true);

    TabSheet4 = Page(PageControl1, "TabSheet4", tr("スタイルシート"));
    Label13 = AutoSizeLabel(TabSheet4, "Label13", tr("スタイルシートの設定"), 4, 2);
    txtSTYLE = Memo(TabSheet4, "txtSTYLE", 0, 20, 473, 101);
    cmdSTYLE = Button(TabSheet4, "cmdSTYLE", tr("初期値に戻す"), 390, 124, 81, 21);
    Label14 = AutoSizeLabel(TabSheet4, "Label14", tr("目次ﾍﾟｰｼﾞ、ﾘﾝｸ一覧ﾍﾟｰｼﾞどちらにも反映されます。"), 4,
                            128);

    // Children of the dialog itself rather than of a page, so these buttons stay visible whichever
    // tab is open.
    cmdALLDEF = Button(this, "cmdALLDEF", tr("全て初期値に戻す"), 6, 184, 103, 21);
    cmdOK = Button(this, "cmdOK", tr("OK"), 332, 183, 73, 21);
    cmdCANCEL = Button(this, "cmdCANCEL", tr("キャンセル"), 412, 183, 73, 21);
    cmdOK->setDefault(true);

    // Pairs each button with its slot, so a new button needs an entry here to be connected by the
    // loop below.
    const std::pair<QPushButton*, void (TForm3::*)()> handlers[] = {
        {cmdMOKUJIFORMAT, &TForm3::cmdMOKUJIFORMATClick},
        {cmdMIDASHIDEF, &TForm3::cmdMIDASHIDEFClick},
        {cmdLINEDEF, &TForm3::cmdLINEDEFClick},
        {cmdFRAME, &TForm3::cmdFRAMEClick},
        {cmdSTYLE, &TForm3::cmdSTYLEClick},
        {cmdALLDEF, &TForm3::cmdALLDEFClick},
        {cmdOK, &TForm3::cmdOKClick},
        {cmdCANCEL, &TForm3::cmdCANCELClick},
    };
    for (const auto& [button, handler] : handlers)
        form::OnClick(button, this, handler);
}

AnsiString TForm3::MemoText(const QPlainTextEdit* memo)
{
    // The raw text keeps every character as typed (a no-break space stays
    // one); only the block and line separators become line breaks.
    QString text = memo->document()->toRawText();
    // The document separates blocks with U+2029 and soft breaks with U+2028. Two blocks "a" and
    // "b" thus become "a\nb" here, and MemoFromQt turns that into "a\r\nb" for the record.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return ui::MemoFromQt(text);
}

void TForm3::FormShow()
{
    PlaceRelativeToMainWindow(30, 40);

    // The list is rebuilt at each show, so it must be emptied first: without this the five items
    // would be ten at the second show.
    cmbTARGET->clear();
    cmbTARGET->clearEditText();
    for (const char* item : {"", "_self", "_top", "_blank", "_parent"})
        cmbTARGET->addItem(QString::fromLatin1(item));
    // Adding the first item to an empty combo box makes it current. Index -1 drops that selection,
    // so the text shown comes from strTARGET and not from the list.
    cmbTARGET->setCurrentIndex(-1);

    // A setting that is empty leaves its control as it is.
    const auto memo = [](QPlainTextEdit* control, const AnsiString& value) {
        if (!value.empty())
            control->setPlainText(ui::MemoToQt(value));
    };
    const auto edit = [](QLineEdit* control, const AnsiString& value) {
        if (!value.empty())
            control->setText(ui::ToQt(value));
    };
    memo(txtMIDASHI, m_settings.strMFORMAT);
    // Unlike the other text fields, this one was cleared above, so an empty strTARGET shows as an
    // empty field instead of keeping the earlier text.
    if (!m_settings.strTARGET.empty())
        cmbTARGET->setEditText(ui::ToQt(m_settings.strTARGET));
    memo(txtLINE, m_settings.strLFORMAT);
    edit(txtLINKIDXFILE, m_settings.strFRAME1);
    edit(txtLINKFILE, m_settings.strFRAME2);
    memo(txtSTYLE, m_settings.strSTYLE);
    memo(txtMOKUJIFORMAT, m_settings.strIMFORMAT);
    // A flag has no empty state, so it is copied at every show.
    chkFRIEND->setChecked(m_settings.friendLinks);
}

void TForm3::cmdOKClick()
{
    // The one place where this form writes the record. Empty fields are stored too, and the next
    // FormShow skips those values. The copying comes before accept(), so the caller finds the new
    // values once ShowModal returns 1.
    m_settings.strMFORMAT = MemoText(txtMIDASHI);
    m_settings.strLFORMAT = MemoText(txtLINE);
    m_settings.strTARGET = ui::FromQt(cmbTARGET->currentText());
    m_settings.strFRAME1 = ui::FromQt(txtLINKIDXFILE->text());
    m_settings.strFRAME2 = ui::FromQt(txtLINKFILE->text());
    m_settings.strSTYLE = MemoText(txtSTYLE);
    m_settings.strIMFORMAT = MemoText(txtMOKUJIFORMAT);
    m_settings.friendLinks = chkFRIEND->isChecked();
    accept();
}

void TForm3::cmdCANCELClick()
{
    // Leaves the record untouched, and ShowModal returns 0. Text typed before this stays in the
    // controls until FormShow overwrites it at the next show.
    reject();
}

void TForm3::cmdMIDASHIDEFClick()
{
    txtMIDASHI->setPlainText(ui::MemoToQt(settings::defaults::kMFORMAT));
}

void TForm3::cmdMOKUJIFORMATClick()
{
    txtMOKUJIFORMAT->setPlainText(ui::MemoToQt(settings::defaults::kIMFORMAT));
}

void TForm3::cmdLINEDEFClick()
{
    txtLINE->setPlainText(ui::MemoToQt(settings::defaults::kLFORMAT));
    // The target field shares this page and has no button of its own, so it is reset together with
    // the line format.
    cmbTARGET->setEditText(ui::ToQt(settings::defaults::kTARGET));
}

void TForm3::cmdFRAMEClick()
{
    txtLINKIDXFILE->setText(ui::ToQt(settings::defaults::kFRAME1));
    txtLINKFILE->setText(ui::ToQt(settings::defaults::kFRAME2));
}

void TForm3::cmdSTYLEClick()
{
    txtSTYLE->setPlainText(ui::MemoToQt(settings::defaults::StyleBlock()));
}

void TForm3::cmdALLDEFClick()
{
    // Reuses the handlers of the single pages, so a changed default takes effect in both places.
    cmdMIDASHIDEFClick();
    cmdLINEDEFClick();
    cmdFRAMEClick();
    cmdMOKUJIFORMATClick();
    cmdSTYLEClick();
    // Needs its own line because cmdFRAMEClick, the reset button on the same page, leaves the
    // check box alone.
    chkFRIEND->setChecked(true);
}
