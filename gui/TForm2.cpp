#include "gui/TForm2.h"

#include "pictures/Pictures.h"
#include "gui/ErrorGuard.h"
#include "gui/FormControls.h"
#include "platform/Launcher.h"
#include "gui/UiSetup.h"
#include "pages/Maker.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <string>

namespace {

// A bevel that draws only a lowered line along its bottom edge.
class BottomLine : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const int y = height() - 2;
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(0, y, width() - 1, y);
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(0, y + 1, width() - 1, y + 1);
    }
};

} // namespace

TForm2::TForm2(QWidget* mainWindow)
    : ModalForm(mainWindow, tr("ﾊﾞｰｼﾞｮﾝ情報"), 242, 116)
{
    setObjectName(QStringLiteral("Form2"));
    // The bevel first, so that it lies beneath the labels it crosses.
    Bevel1 = form::Place(new BottomLine(this), "Bevel1", 0, 49, 241, 31);
    Image1 = form::Place(new QLabel(this), "Image1", 8, 8, 33, 33);
    Image1->setPixmap(pictures::ProgramIconPixmap(32));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The labels size themselves to their texts, whose widths depend on the
    // font at hand; their places are the design's.
    Label1 = form::AutoSizeLabel(this, "Label1", tr("Internet Explorerのお気に入りを"), 48, 8);
    Label2 = form::AutoSizeLabel(this, "Label2", tr("HTMLファイルに変換する"), 104, 24);
    Label5 = form::AutoSizeLabel(this, "Label5", tr("ZELK.EXE"), 48, 44);
    Label3 = form::AutoSizeLabel(this, "Label3", tr("Version 1.00"), 111, 44);
    Label4 = form::AutoSizeLabel(this, "Label4", tr("Produced By RUMA"), 131, 60);

    // Tab order: cmdOK, Button1, Button2.
    cmdOK = form::Button(this, "cmdOK", tr("OK"), 160, 87, 73, 21);
    // Wider than designed, and so 4 pixels further left, so that the caption
    // keeps clear of the borders in the IPA fonts.
    Button1 = form::Button(this, "Button1", tr("HOME PAGE"), 4, 87, 81, 21);
    Button2 = form::Button(this, "Button2", tr("MAIL"), 88, 87, 57, 21);
    cmdOK->setDefault(true);
    Button1->setToolTip(QString::fromLatin1(maker::kHomePage));
    Button2->setToolTip(QString::fromLatin1(maker::kMail));
    setTabOrder(cmdOK, Button1);
    setTabOrder(Button1, Button2);

    const std::pair<QPushButton*, void (TForm2::*)()> handlers[] = {
        {cmdOK, &TForm2::cmdOKClick},
        {Button1, &TForm2::Button1Click},
        {Button2, &TForm2::Button2Click},
    };
    for (const auto& [button, handler] : handlers)
        form::OnClick(button, this, handler);
}

void TForm2::FormShow()
{
    PlaceRelativeToMainWindow(30, 40);
    cmdOK->setFocus();
}

void TForm2::cmdOKClick()
{
    accept();
}

void TForm2::Button1Click()
{
    // The box stays open; a browser that cannot start is reported over it.
    errors::ReportLaunch(launcher::Open(maker::kHomePage), this);
}

void TForm2::Button2Click()
{
    errors::ReportLaunch(launcher::Open(std::string("mailto:") + maker::kMail), this);
}
