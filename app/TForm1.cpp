#include "app/TForm1.h"

#include "app/BrowserChoice.h"
#include "app/BrowserMenu.h"
#include "pages/ScanList.h"
#include "folderpicker/FolderCommand.h"
#include "folderpicker/FolderDialog.h"
#include "pictures/Pictures.h"
#include "gui/ErrorGuard.h"
#include "gui/FormControls.h"
#include "app/RunBeside.h"
#include "app/WatchService.h"
#include "app/WindowTexts.h"
#include "gui/MessageBox.h"
#include "gui/ModalForm.h"
#include "platform/Places.h"
#include "platform/ShiftJis.h"
#include "gui/UiSetup.h"
#include "settings/SettingsFile.h"
#include "gui/TForm3.h"
#include "gui/TForm2.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QInputDialog>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QScreen>

namespace {


constexpr int kClientWidth = 493;
constexpr int kClientHeight = 238;
const QColor kSilver(0xC0, 0xC0, 0xC0);

void SetBase(QLineEdit* edit, const QColor& colour)
{
    QPalette palette = edit->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, colour);
    edit->setPalette(palette);
}

} // namespace

TForm1::TForm1(std::optional<std::string> settingsFile, QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(tr("ZELK.EXE [ IEのお気に入りをHTMLﾌｧｲﾙに変換する ]"));
    setWindowIcon(pictures::ProgramIcon());
    setFont(ui::FormFont());
    BuildControls();
    BuildMenu();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // A fixed size: the title bar offers no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    msgbox::SetMainWindow(this);
    lstPATH = new pages::ScanList;
    fdlg1 = new TFolderDialog(this);
    m_run = new RunBeside(this);
    ConnectRun();

    strINIFILE = sjis::FromFileName(settingsFile ? *settingsFile
                                                 : settings::ResolveSettingsFile(
                                                       places::ExecutablePath()));
    FormCreate();
    // The about box and the detailed settings dialog, created hidden after
    // the main window, live as long as it does.
    Form2 = new TForm2(this);
    Form3 = new TForm3(detail, this);
}

TForm1::~TForm1()
{
    // A run still going is asked to stop, and its thread waited for.
    delete m_run;
    delete lstPATH;
    if (msgbox::MainWindow() == this)
        msgbox::SetMainWindow(nullptr);
}

void TForm1::BuildControls()
{
    using form::Button;
    using form::Edit;
    using form::Label;
    using form::Place;

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client);

    Bevel1 = Place(new QFrame(client), "Bevel1", 0, 0, 493, 2);
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    // The label reaches as far as its edit, so that its English text fits.
    lblOKINI = Label(client, "lblOKINI", tr("お気に入りが格納されているﾌｫﾙﾀﾞ"), 4, 8, 277, 12);
    txtOKINI = Edit(client, "txtOKINI", QString(), 4, 24, 277, 20);
    // Three buttons are a few pixels wider than designed, so that their
    // captions keep clear of the borders in the IPA fonts.
    cmdFAVORITEDIR = Button(client, "cmdFAVORITEDIR", tr("参照(&O)"), 288, 24, 52, 21);

    Panel1 = Place(new QFrame(client), "Panel1", 4, 48, 485, 185);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Label1 = Label(Panel1, "Label1", tr("ﾌｫｰﾏｯﾄを選択して、保存先とﾌｧｲﾙ名を指定してください。"),
                   16, 8, 287, 12);

    GroupFORMAT = form::GroupBox(Panel1, "GroupFORMAT", tr("ﾌｫｰﾏｯﾄ"), 8, 24, 229, 125);
    Image1 = Place(new QLabel(GroupFORMAT), "Image1", 16, 16, 28, 30);
    Image2 = Place(new QLabel(GroupFORMAT), "Image2", 8, 52, 36, 30);
    Image3 = Place(new QLabel(GroupFORMAT), "Image3", 8, 88, 36, 30);
    Image1->setPixmap(pictures::Layout(pages::Layout::List));
    Image2->setPixmap(pictures::Layout(pages::Layout::SideFrames));
    Image3->setPixmap(pictures::Layout(pages::Layout::TopFrames));
    optFORMAT1 = Place(new QRadioButton(tr("一覧形式"), GroupFORMAT), "optFORMAT1",
                       52, 24, 97, 17);
    // The two frame layouts' buttons are 2 pixels wider than designed (still
    // inside the group box), so that the full-width bracket that ends their
    // captions is not cut in the IPA fonts.
    optFORMAT2 = Place(new QRadioButton(tr("左右分割　（目次＋一覧形式）"), GroupFORMAT),
                       "optFORMAT2", 52, 60, 175, 17);
    optFORMAT3 = Place(new QRadioButton(tr("上下分割　（目次＋一覧形式）"), GroupFORMAT),
                       "optFORMAT3", 52, 96, 175, 17);
    optFORMAT1->setChecked(true);

    GroupFILE = form::GroupBox(Panel1, "GroupFILE", tr("保存先とﾌｧｲﾙ名"), 244, 24, 233, 125);
    Label4 = Label(GroupFILE, "Label4", tr("保存先"), 8, 20, 36, 12);
    txtLINKDIR = Edit(GroupFILE, "txtLINKDIR", ui::ToQt(places::DefaultOutputFolder()),
                      48, 16, 125, 20);
    cmdSAVEDIR = Button(GroupFILE, "cmdSAVEDIR", tr("参照(&S)"), 180, 16, 49, 21);
    Label2 = Label(GroupFILE, "Label2", tr("目次"), 8, 44, 24, 12);
    txtLINKIDXFILE = Edit(GroupFILE, "txtLINKIDXFILE", QStringLiteral("linkidx.html"),
                          48, 40, 125, 20);
    Label3 = Label(GroupFILE, "Label3", tr("一覧"), 8, 68, 24, 12);
    txtLINKFILE = Edit(GroupFILE, "txtLINKFILE", QStringLiteral("link.html"), 48, 64, 125, 20);
    Label5 = Label(GroupFILE, "Label5", tr("ﾌﾚｰﾑ"), 8, 92, 30, 12);
    txtFRAME = Edit(GroupFILE, "txtFRAME", QStringLiteral("frame.html"), 48, 88, 125, 20);

    ProgressBar1 = Place(new QProgressBar(Panel1), "ProgressBar1", 8, 160, 185, 13);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    lblSTS = Label(Panel1, "lblSTS", QString(), 196, 160, 41, 12);
    lblSTS->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    cmdDETAIL = Button(Panel1, "cmdDETAIL", tr("詳細設定(&D)"), 244, 156, 75, 21);
    cmdEXEC = Button(Panel1, "cmdEXEC", tr("作成(&C)"), 324, 156, 73, 21);
    cmdEXEC->setDefault(true);
    cmdEXIT = Button(Panel1, "cmdEXIT", tr("終了(&X)"), 404, 156, 73, 21);

    form::ShowPathEnd(txtOKINI);
    form::ShowPathEnd(txtLINKDIR);

    form::OnClick(cmdFAVORITEDIR, this, &TForm1::cmdFAVORITEDIRClick);
    form::OnClick(cmdSAVEDIR, this, &TForm1::cmdSAVEDIRClick);
    form::OnClick(cmdDETAIL, this, &TForm1::cmdDETAILClick);
    form::OnClick(cmdEXEC, this, &TForm1::cmdEXECClick);
    form::OnClick(cmdEXIT, this, &TForm1::cmdEXITClick);
    for (QRadioButton* option : {optFORMAT1, optFORMAT2, optFORMAT3})
        form::OnSelected(option, this, &TForm1::optFORMATClick);
    form::KeyboardGroup({optFORMAT1, optFORMAT2, optFORMAT3});
}

void TForm1::BuildMenu()
{
    const auto item = [this](QMenu* menu, const char* name, const QString& caption,
                             void (TForm1::*handler)()) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        form::OnSignal(action, &QAction::triggered, this, handler);
        return action;
    };
    const auto separator = [](QMenu* menu, const char* name, bool visible) {
        QAction* action = menu->addSeparator();
        action->setObjectName(QString::fromLatin1(name));
        action->setVisible(visible);
        return action;
    };

    mnuFILE = menuBar()->addMenu(tr("ﾌｧｲﾙ(&F)"));
    mnuFILE->setObjectName(QStringLiteral("mnuFILE"));
    mnuFAVORITE = item(mnuFILE, "mnuFAVORITE", tr("お気に入りのﾌｫﾙﾀﾞ設定(&O)"), &TForm1::mnuFAVORITEClick);
    mnuSAVEDIR = item(mnuFILE, "mnuSAVEDIR", tr("保存先ﾌｫﾙﾀﾞの設定(&S)"), &TForm1::mnuSAVEDIRClick);
    mnuBOOKMARK = item(mnuFILE, "mnuBOOKMARK", tr("ﾌﾞｯｸﾏｰｸﾌｧｲﾙの選択(&B)"), &TForm1::mnuBOOKMARKClick);
    browsers = new BrowserMenu(mnuFILE, ui::ToQt(windowtexts::BrowserBookmarks()));
    mnuBROWSER = browsers->menu();
    connect(browsers, &BrowserMenu::chosen, this, [this](const QString& file) { ChooseBrowsers({file}, {}); });
    form::OnSignal(browsers, &BrowserMenu::severalAsked, this, &TForm1::mnuSEVERALClick);
    // Another source in the field ends a choice of several browsers.
    connect(txtOKINI, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!severalBrowsers.empty() && text != ui::ToQt(severalBrowsers.front().file))
            ChooseBrowsers({}, {});
    });
    mnuLINE01 = separator(mnuFILE, "mnuLINE01", false);
    mnuEXEC = item(mnuFILE, "mnuEXEC", tr("作成(&C)"), &TForm1::mnuEXECClick);
    mnuLINE02 = separator(mnuFILE, "mnuLINE02", false);
    mnuDETAIL = item(mnuFILE, "mnuDETAIL", tr("詳細設定(&D)"), &TForm1::mnuDETAILClick);
    mnuLINE03 = separator(mnuFILE, "mnuLINE03", true);
    mnuEXIT = item(mnuFILE, "mnuEXIT", tr("終了(&X)"), &TForm1::mnuEXITClick);

    mnuVIEW = menuBar()->addMenu(tr("表示(&V)"));
    mnuVIEW->setObjectName(QStringLiteral("mnuVIEW"));
    mnuBROWS = item(mnuVIEW, "mnuBROWS", tr("ﾌﾞﾗｳｻﾞで表示(&B)"), &TForm1::mnuBROWSClick);
    mnuNOTEPAD = mnuVIEW->addMenu(tr("メモ帳で表示(&M)"));
    mnuNOTEPAD->setObjectName(QStringLiteral("mnuNOTEPAD"));
    mnuMOKUJIDISP = item(mnuNOTEPAD, "mnuMOKUJIDISP", tr("目次(&I)"), &TForm1::mnuMOKUJIDISPClick);
    mnuLINEDISP = item(mnuNOTEPAD, "mnuLINEDISP", tr("一覧(&L)"), &TForm1::mnuLINEDISPClick);
    mnuFRAMEDISP = item(mnuNOTEPAD, "mnuFRAMEDISP", tr("ﾌﾚｰﾑ(&F)"), &TForm1::mnuFRAMEDISPClick);
    // The order of a bookmark file's links: the file's, or (unchecked, as
    // the Favorites folder's) the list's. Read by the next run.
    mnuVIEW->addSeparator();
    mnuFILEORDER = mnuVIEW->addAction(tr("ﾌﾞｯｸﾏｰｸをﾌｧｲﾙの順に並べる(&O)"));
    mnuFILEORDER->setObjectName(QStringLiteral("mnuFILEORDER"));
    mnuFILEORDER->setCheckable(true);
    // The modern page instead of the layout the option buttons choose, and
    // its title. Read by the next run.
    mnuMODERN = mnuVIEW->addAction(tr("ﾌｫﾙﾀﾞの階層と検索のあるﾍﾟｰｼﾞを作成する(&N)"));
    mnuMODERN->setObjectName(QStringLiteral("mnuMODERN"));
    mnuMODERN->setCheckable(true);
    form::OnSignal(mnuMODERN, &QAction::toggled, this, &TForm1::optFORMATClick);
    mnuTITLE = item(mnuVIEW, "mnuTITLE", tr("ﾍﾟｰｼﾞのﾀｲﾄﾙ(&T)"), &TForm1::mnuTITLEClick);
    separator(mnuVIEW, "mnuLINEWATCH", true);
    watchService = new WatchService(mnuVIEW, this);

    mnuHELP = menuBar()->addMenu(tr("ﾍﾙﾌﾟ(&H)", "menu"));
    mnuHELP->setObjectName(QStringLiteral("mnuHELP"));
    mnuHELPDISP = item(mnuHELP, "mnuHELPDISP", tr("ﾍﾙﾌﾟ(&H)", "command"), &TForm1::mnuHELPDISPClick);
    mnuVER = item(mnuHELP, "mnuVER", tr("ﾊﾞｰｼﾞｮﾝ情報(&A)"), &TForm1::mnuVERClick);
}

QPoint TForm1::CentredPosition(const QSize& outer, const QRect& screen)
{
    // Integer division truncates toward zero: a difference of -3 gives -1.
    return QPoint(screen.left() + (screen.width() - outer.width()) / 2,
                  screen.top() + (screen.height() - outer.height()) / 2);
}

void TForm1::Centre()
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(CentredPosition(frameGeometry().size().expandedTo(size()), screen->geometry()));
}

void TForm1::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    // The frame is there only once the window is shown with it: the window
    // is centred again then, once, on its outer size.
    if (!m_centredOnFrame && isVisible() && frameGeometry() != geometry()) {
        m_centredOnFrame = true;
        Centre();
    }
}

void TForm1::FormCreate()
{
    adjustSize();
    Centre();
    lblSTS->setText(QString());
    LoadSettings();
}

settings::SettingsRecord TForm1::Record() const
{
    settings::SettingsRecord record;
    record.detail = detail;
    record.nFORMAT = nFORMAT;
    record.strFAVORITEDIR = strFAVORITEDIR;
    record.strINIFILE = strINIFILE;
    record.txtOKINI = ui::FromQt(txtOKINI->text());
    record.txtLINKDIR = ui::FromQt(txtLINKDIR->text());
    record.txtLINKIDXFILE = ui::FromQt(txtLINKIDXFILE->text());
    record.txtLINKFILE = ui::FromQt(txtLINKFILE->text());
    record.txtFRAME = ui::FromQt(txtFRAME->text());
    record.fileOrder = mnuFILEORDER->isChecked();
    record.modernPage = mnuMODERN->isChecked();
    record.pageTitle = pageTitle;
    record.browsers = severalBrowsers;
    return record;
}

void TForm1::LoadSettings()
{
    settings::SettingsRecord record = Record();
    const int stored = settings::LoadSettingsRecord(record);
    detail = record.detail;
    strFAVORITEDIR = record.strFAVORITEDIR;
    txtOKINI->setText(ui::ToQt(record.txtOKINI));
    // Several browsers count while the field holds the first one's file.
    severalBrowsers.clear();
    if (record.browsers.size() > 1 && record.browsers.front().file == record.txtOKINI)
        severalBrowsers = record.browsers;
    QStringList ticked;
    for (const settings::SettingsRecord::Browser& browser : severalBrowsers)
        ticked << ui::ToQt(browser.file);
    browsers->SetTicked(ticked);
    nFORMAT = stored;
    if (stored == 0)
        optFORMAT1->setChecked(true);
    else if (stored == 1)
        optFORMAT2->setChecked(true);
    else if (stored == 2)
        optFORMAT3->setChecked(true);
    optFORMATClick();
    txtLINKDIR->setText(ui::ToQt(record.txtLINKDIR));
    txtLINKIDXFILE->setText(ui::ToQt(record.txtLINKIDXFILE));
    txtLINKFILE->setText(ui::ToQt(record.txtLINKFILE));
    txtFRAME->setText(ui::ToQt(record.txtFRAME));
    mnuFILEORDER->setChecked(record.fileOrder);
    pageTitle = record.pageTitle;
    mnuMODERN->setChecked(record.modernPage);
}

void TForm1::SaveSettings()
{
    settings::SaveSettingsRecord(Record());
}

void TForm1::optFORMATClick()
{
    if (optFORMAT1->isChecked())
        nFORMAT = 0;
    else if (optFORMAT2->isChecked())
        nFORMAT = 1;
    else if (optFORMAT3->isChecked())
        nFORMAT = 2;
    const bool frames = nFORMAT != 0 && !mnuMODERN->isChecked();
    const QColor base = frames ? QApplication::palette().color(QPalette::Base) : kSilver;
    for (QLineEdit* edit : {txtLINKIDXFILE, txtFRAME}) {
        SetBase(edit, base);
        edit->setEnabled(frames);
    }
    mnuMOKUJIDISP->setEnabled(frames);
    mnuFRAMEDISP->setEnabled(frames);
}

void TForm1::mnuTITLEClick()
{
    // Shown through the one modal hook, so that a test can answer it.
    QInputDialog dialog(this);
    dialog.setObjectName("dlgTITLE");
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(tr("ﾍﾟｰｼﾞのﾀｲﾄﾙ"));
    dialog.setLabelText(tr("ﾌｫﾙﾀﾞの階層と検索のあるﾍﾟｰｼﾞのﾀｲﾄﾙ (空ならｿｰｽの名前):"));
    dialog.setTextValue(ui::ToQt(pageTitle));
    if (modal::Exec(dialog) == QDialog::Accepted)
        pageTitle = ui::FromQt(dialog.textValue().trimmed());
}

void TForm1::ChooseBrowsers(const QStringList& files, const QStringList& names)
{
    // One browser: its file in the field, as its own entry puts it there.
    severalBrowsers.clear();
    if (files.size() > 1)
        for (qsizetype i = 0; i < files.size(); ++i)
            severalBrowsers.push_back({ui::FromQt(names.value(i)), ui::FromQt(files[i])});
    browsers->SetTicked(files.size() > 1 ? files : QStringList());
    if (!files.isEmpty())
        txtOKINI->setText(files.front());
}

void TForm1::mnuSEVERALClick()
{
    // The browsers the last search found; a browser chosen before and not
    // found now is left out.
    const std::vector<bookmarks::FoundBrowser> found = browsers->Found();
    QStringList ticked;
    for (const settings::SettingsRecord::Browser& browser : severalBrowsers)
        ticked << ui::ToQt(browser.file);
    BrowserChoice choice(this, found, ticked);
    if (choice.ShowModal() != QDialog::Accepted)
        return;
    QStringList files;
    QStringList names;
    for (const std::size_t row : choice.Ticked()) {
        files << QFile::decodeName(QByteArray::fromStdString(found[row].file));
        names << QString::fromStdString(found[row].shown);
    }
    if (!files.isEmpty())
        ChooseBrowsers(files, names);
}

void TForm1::mnuEXITClick()
{
    SaveSettings();
    close();
}

void TForm1::cmdEXITClick()
{
    mnuEXITClick();
}

void TForm1::FormClose()
{
    SaveSettings();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // A run under way is asked to stop and writes no page; the window does
    // not wait for it, since it may be stuck on the disk.
    if (m_running)
        StopRun();
    errors::Guarded([this] { FormClose(); });
    event->accept();
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    // cmdEXEC is the window's default button: Enter runs the create command,
    // and nothing while it is disabled.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && event->modifiers() == Qt::NoModifier) {
        // A button that has the focus takes Enter itself, as on Windows.
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        QPushButton* target = focused ? focused : cmdEXEC;
        if (target->isEnabled() && target->isVisible())
            target->click();
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TForm1::mnuFAVORITEClick()
{
    strFAVORITEDIR =
        folderpicker::RunFolderCommand(*fdlg1, folderpicker::FavoritesInstruction(), txtOKINI);
}

void TForm1::cmdFAVORITEDIRClick()
{
    mnuFAVORITEClick();
}

void TForm1::mnuSAVEDIRClick()
{
    // The chosen folder reaches the edit; nothing else reads the result.
    folderpicker::RunFolderCommand(*fdlg1, folderpicker::SaveDirInstruction(), txtLINKDIR);
}

void TForm1::cmdSAVEDIRClick()
{
    mnuSAVEDIRClick();
}

void TForm1::mnuBOOKMARKClick()
{
    // A standard file dialog; the file chosen becomes the source of the
    // next run, in the Favorites folder's edit.
    QFileDialog dialog(this, ui::ToQt(windowtexts::BookmarkFileCaption()));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(ui::ToQt(windowtexts::BookmarkFileFilter()).split(QStringLiteral(";;")));
    if (modal::Exec(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        txtOKINI->setText(dialog.selectedFiles().constFirst());
}

void TForm1::mnuDETAILClick()
{
    Form3->ShowModal();
}

void TForm1::cmdDETAILClick()
{
    mnuDETAILClick();
}

void TForm1::mnuVERClick()
{
    Form2->ShowModal();
}
