// The main window on the offscreen platform: layout switch, settings at start
// and close, the default button.
#include "app/TForm1.h"

#include "gui/MessageBox.h"
#include "gui/UiSetup.h"
#include "support/FileEvents.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <sys/inotify.h>
#include <unistd.h>

using testing_support::FileEvents;
using testing_support::ReadFile;
using testing_support::TempDir;

// Drives a real TForm1 through mouse clicks, key presses and direct state changes, then reads back
// its public widgets, its layout number and the settings file it writes. Qt Test runs the private
// slots on one instance, calling init() before and cleanup() after every test or data row, so the
// temporary folder is the state that gets renewed in between. A form is built inside a test from
// the path given by ini(), after any settings file it should load has been written, and is
// destroyed before cleanup() removes the folder. The environment, the message box answers and the
// application set-up are process-wide and outlast a single test.
class TForm1Test : public QObject {
    Q_OBJECT

private:
    TempDir* m_dir = nullptr;
    // Dereferences m_dir, so it may be called only between init() and cleanup().
    std::string ini() const { return *m_dir / "zelk.ini"; }

private slots:
    void init()
    {
        // HOME and XDG_CONFIG_HOME must point into the new folder before a form is built, because
        // the first start derives its output folder from HOME. Otherwise a test would depend on
        // the real home folder.
        m_dir = new TempDir;
        ::setenv("HOME", m_dir->path().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (*m_dir / ".config").c_str(), 1);
    }
    void cleanup()
    {
        delete m_dir;
        m_dir = nullptr;
    }

    void createsEveryControlAsGiven()
    {
        TForm1 form(ini());
        QCOMPARE(form.windowTitle(), ui::Text("ZELK.EXE [ IEのお気に入りをHTMLﾌｧｲﾙに変換する ]"));
        QCOMPARE(form.centralWidget()->size(), QSize(493, 238));
        QCOMPARE(form.txtOKINI->geometry(), QRect(4, 24, 277, 20));
        QCOMPARE(form.cmdEXEC->geometry(), QRect(324, 156, 73, 21));
        // Geometry is relative to the parent, so the button's 324, 156 means the expected place
        // only while Panel1 holds it.
        QCOMPARE(form.cmdEXEC->parentWidget(), form.Panel1);
        QCOMPARE(form.txtFRAME->parentWidget(), form.GroupFILE);
        QCOMPARE(form.optFORMAT3->text(), ui::Text("上下分割　（目次＋一覧形式）"));
        QCOMPARE(form.lblSTS->text(), QString());
        QCOMPARE(form.mnuLINE01->isVisible(), false);
        QCOMPARE(form.mnuLINE02->isVisible(), false);
        // True although the form was never shown, so this is the menu entry's own flag and not
        // whether it is on screen.
        QCOMPARE(form.mnuLINE03->isVisible(), true);
        QCOMPARE(form.mnuEXEC->text(), ui::Text("作成(&C)"));
        // The lookup goes by object name, so it fails if the edit exists but was not given its
        // name.
        QCOMPARE(form.findChild<QLineEdit*>("txtLINKDIR"), form.txtLINKDIR);
        // The first start's output folder is a folder of its own.
        QCOMPARE(form.txtLINKDIR->text(), QString::fromStdString(m_dir->path() + "/Documents/zelk"));
    }

    // A fixed size: no maximise button; the folder edits show the end of a
    // long path, and the whole path as their tooltip.
    void fixedSizeAndFolderEditsShowTheEndOfTheirPaths()
    {
        TForm1 form(ini());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(form.windowFlags() & Qt::WindowCloseButtonHint);
        QCOMPARE(form.minimumSize(), form.maximumSize());
        const QString path = QStringLiteral("/home/someone/a rather long folder name/and another one/pages");
        for (QLineEdit* edit : {form.txtOKINI, form.txtLINKDIR}) {
            edit->setText(path);
            QCOMPARE(edit->toolTip(), path);
            // A line edit scrolls to keep its cursor in view, so a cursor at path.size() is what
            // makes the end of a long path visible.
            QCOMPARE(edit->cursorPosition(), path.size());
            // Edited at its start, it shows the end again once left.
            edit->setFocus();
            edit->setCursorPosition(0);
            // Moving the focus to another control is what triggers the reset of the cursor from 0
            // to the end.
            form.cmdEXIT->setFocus();
            QCOMPARE(edit->cursorPosition(), path.size());
        }
        form.close();
    }

    void layoutSwitch_data()
    {
        QTest::addColumn<int>("layout");
        QTest::newRow("single list") << 0;
        QTest::newRow("left/right") << 1;
        QTest::newRow("top/bottom") << 2;
    }
    void layoutSwitch()
    {
        QFETCH(int, layout);
        TForm1 form(ini());
        form.optFORMAT2->setChecked(true); // leave the start layout first
        QRadioButton* buttons[] = {form.optFORMAT1, form.optFORMAT2, form.optFORMAT3};
        QTest::mouseClick(buttons[layout], Qt::LeftButton);
        // For row 1 the button was already selected above, so the first click switched nothing.
        // Going back to optFORMAT1 and clicking again makes the switch come from a mouse click, as
        // in the other two rows.
        if (layout == 1) {
            form.optFORMAT1->setChecked(true);
            QTest::mouseClick(buttons[layout], Qt::LeftButton);
        }
        QCOMPARE(form.nFORMAT, layout);
        const bool frames = layout != 0;
        for (QLineEdit* edit : {form.txtLINKIDXFILE, form.txtFRAME}) {
            QCOMPARE(edit->isEnabled(), frames);
            // The grey is looked up in the Disabled colour group, since that is the one drawn
            // while the edit is off; with frames the Active group has to match the application's
            // own base colour.
            const QColor base = edit->palette().color(QPalette::Disabled, QPalette::Base);
            if (frames)
                QCOMPARE(edit->palette().color(QPalette::Active, QPalette::Base),
                         QApplication::palette().color(QPalette::Base));
            else
                QCOMPARE(base, QColor(0xC0, 0xC0, 0xC0));
        }
        QCOMPARE(form.mnuMOKUJIDISP->isEnabled(), frames);
        QCOMPARE(form.mnuFRAMEDISP->isEnabled(), frames);
        // The single list's controls stay enabled in all three layouts, so they are checked
        // without regard to `frames`.
        QVERIFY(form.mnuLINEDISP->isEnabled());
        QVERIFY(form.txtLINKFILE->isEnabled());
    }

    void clickOnTheSelectedLayoutChangesNothing()
    {
        TForm1 form(ini());
        // 5 is outside the layouts 0 to 2, so it survives only if the click on the selected button
        // does not assign nFORMAT again.
        form.nFORMAT = 5; // would be reset by a layout switch
        QTest::mouseClick(form.optFORMAT1, Qt::LeftButton);
        QCOMPARE(form.nFORMAT, 5);
    }

    void loadsLayoutsFromTheSettingsFile_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("layout");
        QTest::newRow("1") << "1" << 1;
        QTest::newRow("2") << "2" << 2;
        // A number out of range and a text that is no number both fall back to layout 0, which
        // selects optFORMAT1 and leaves the frame controls disabled.
        QTest::newRow("7") << "7" << 0;
        QTest::newRow("abc") << "abc" << 0;
    }
    void loadsLayoutsFromTheSettingsFile()
    {
        QFETCH(QString, stored);
        QFETCH(int, layout);
        m_dir->writeFile("zelk.ini", "[ITEMS]\r\nFORMAT=" + stored.toStdString() + "\r\n");
        TForm1 form(ini());
        QCOMPARE(form.nFORMAT, layout);
        QRadioButton* buttons[] = {form.optFORMAT1, form.optFORMAT2, form.optFORMAT3};
        QVERIFY(buttons[layout]->isChecked());
        QCOMPARE(form.txtFRAME->isEnabled(), layout != 0);
        QCOMPARE(form.mnuFRAMEDISP->isEnabled(), layout != 0);
    }

    void exitWritesTwiceTheCloseBoxOnce()
    {
        {
            TForm1 form(ini());
            form.show();
            form.txtLINKFILE->setText(QStringLiteral("list.html"));
            // Watching starts after the form is built and before the click, so only what leaving
            // causes is counted. A save shows up as a rename onto zelk.ini, which makes the
            // IN_MOVED_TO count the number of saves.
            FileEvents renamed(m_dir->path(), IN_MOVED_TO | IN_CLOSE_WRITE);
            QTest::mouseClick(form.cmdEXIT, Qt::LeftButton);
            QCOMPARE(renamed.Count("zelk.ini", IN_MOVED_TO), 2);
            QVERIFY(!form.isVisible());
        }
        const std::string afterExit = ReadFile(ini());
        QVERIFY(afterExit.find("LINKFILE=list.html\r\n") != std::string::npos);
        {
            TForm1 form(ini());
            form.show();
            FileEvents renamed(m_dir->path(), IN_MOVED_TO | IN_CLOSE_WRITE);
            form.close();
            QCOMPARE(renamed.Count("zelk.ini", IN_MOVED_TO), 1);
        }
        // Loading the settings and saving them unchanged must give the same file byte for byte.
        QCOMPARE(ReadFile(ini()), afterExit);
    }

    void firstCloseCreatesTheSettingsFile()
    {
        {
            TForm1 form(ini());
            form.show();
            form.close();
        }
        const std::string saved = ReadFile(ini());
        // rfind with position 0 can match only at the very start, which makes this a prefix test.
        QVERIFY(saved.rfind("[ITEMS]\r\nFAVORITEDIR=", 0) == 0);
        int lines = 0;
        // Counts line ends, stepping 2 past each CR LF pair; a last line without its terminator
        // would not be counted, so 14 also requires that one to be ended.
        for (std::size_t p = saved.find("\r\n"); p != std::string::npos; p = saved.find("\r\n", p + 2))
            ++lines;
        QCOMPARE(lines, 14);
    }

    void enterRunsTheDefaultButtonOnlyWhileEnabled()
    {
        TForm1 form(ini());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        int clicks = 0;
        connect(form.cmdEXEC, &QPushButton::clicked, this, [&] { ++clicks; });
        // The form's own handling of the button runs beside the counter, so answers are queued
        // before Enter is pressed for the boxes it may raise.
        msgbox::SetNextAnswers({msgbox::Answer::Cancel, msgbox::Answer::Cancel});
        form.txtOKINI->setFocus();
        QTest::keyClick(form.txtOKINI, Qt::Key_Return);
        QCOMPARE(clicks, 1);
        form.cmdEXEC->setEnabled(false);
        QTest::keyClick(form.txtOKINI, Qt::Key_Return);
        QCOMPARE(clicks, 1);
        // A focused button takes Enter itself.
        form.cmdEXEC->setEnabled(true);
        int detailClicks = 0;
        connect(form.cmdDETAIL, &QPushButton::clicked, this, [&] { ++detailClicks; });
        // Removes only connections whose receiver is the form. The counter was connected with the
        // test object as its context and stays, so the click is counted without the form acting on
        // it.
        disconnect(form.cmdDETAIL, &QPushButton::clicked, &form, nullptr);
        form.cmdDETAIL->setFocus();
        QTest::keyClick(form.cmdDETAIL, Qt::Key_Return);
        QCOMPARE(detailClicks, 1);
        QCOMPARE(clicks, 1);
        // Queued answers and recorded boxes are shared by the whole process and would otherwise
        // reach the next test.
        msgbox::SetNextAnswers({});
        msgbox::ClearRecorded();
    }

    void layoutButtonsTakeTheKeyboardAsOnWindows()
    {
        // Starting on the middle button shows that Tab goes to the selected one and not simply to
        // the first of the group.
        m_dir->writeFile("zelk.ini", "[ITEMS]\r\nFORMAT=1\r\n");
        TForm1 form(ini());
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Tab reaches the group on its selected button.
        form.cmdFAVORITEDIR->setFocus();
        QTest::keyClick(form.cmdFAVORITEDIR, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form.optFORMAT2);
        // ClickFocus takes a button out of the Tab order while a click can still focus it, so the
        // group is a single Tab stop.
        QCOMPARE(form.optFORMAT1->focusPolicy(), Qt::ClickFocus);
        QCOMPARE(form.optFORMAT3->focusPolicy(), Qt::ClickFocus);

        // The arrows move round the group and select, with the layout's effects.
        struct Step {
            Qt::Key key;
            QRadioButton* reached;
            int layout;
        };
        // The steps build on each other from layout 1: Down gives 2, Right wraps round to 0, Up
        // wraps back to 2, Left gives 1 and Up gives 0. Reordering them changes the expected
        // results.
        const Step steps[] = {
            {Qt::Key_Down, form.optFORMAT3, 2}, {Qt::Key_Right, form.optFORMAT1, 0},
            {Qt::Key_Up, form.optFORMAT3, 2},   {Qt::Key_Left, form.optFORMAT2, 1},
            {Qt::Key_Up, form.optFORMAT1, 0},
        };
        for (const Step& step : steps) {
            QTest::keyClick(QApplication::focusWidget(), step.key);
            QCOMPARE(QApplication::focusWidget(), step.reached);
            QVERIFY(step.reached->isChecked());
            QCOMPARE(form.nFORMAT, step.layout);
            QCOMPARE(form.txtFRAME->isEnabled(), step.layout != 0);
            QCOMPARE(form.mnuMOKUJIDISP->isEnabled(), step.layout != 0);
        }
        // Tab out of the group and back in lands on the selected button again.
        QTest::keyClick(form.optFORMAT1, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != form.optFORMAT2);
        QVERIFY(QApplication::focusWidget() != form.optFORMAT3);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), form.optFORMAT1);
        // Selecting from code has to move the Tab stop as well, not just selecting by key or
        // mouse.
        form.optFORMAT3->setChecked(true);
        QCOMPARE(form.optFORMAT3->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(form.optFORMAT1->focusPolicy(), Qt::ClickFocus);
    }

    void buttonCaptionsKeepClearOfTheirBorders()
    {
        ui::SetUpApplication(*qApp);
        TForm1 form(ini());
        // QFontInfo reports the font really in use, not the one asked for. With a substitute font
        // the widths measured below would say nothing about the intended captions.
        QCOMPARE(QFontInfo(form.cmdEXEC->font()).family(), QStringLiteral("IPAPGothic"));
        for (QPushButton* button : {form.cmdFAVORITEDIR, form.cmdSAVEDIR, form.cmdDETAIL,
                                    form.cmdEXEC, form.cmdEXIT}) {
            QString caption = button->text();
            // The ampersand marks the shortcut letter and is not drawn, so counting it would make
            // the caption too wide.
            caption.remove(QLatin1Char('&'));
            const int width = button->fontMetrics().horizontalAdvance(caption);
            // Leaves 10 pixels for both borders together: a button 73 wide may have a caption of
            // at most 63.
            QVERIFY2(width + 10 <= button->width(),
                     qPrintable(button->objectName() + ": " + QString::number(width) + " in "
                                + QString::number(button->width())));
            // Within its parent.
            QVERIFY(button->parentWidget()->rect().contains(button->geometry()));
        }
    }

    void groupCaptionsSitOnTheFrameLine()
    {
        ui::SetUpApplication(*qApp);
        TForm1 form(ini());
        for (QGroupBox* group : {form.GroupFORMAT, form.GroupFILE}) {
            const QImage image = group->grab().toImage();
            const QRgb dark = group->palette().color(QPalette::Dark).rgb();
            const QFontMetrics metrics(group->font());
            // Integer division picks the row: a caption 13 pixels high puts the line at row 6.
            const int line = metrics.height() / 2;
            // The top line runs at half the caption's height, left of it...
            QCOMPARE(image.pixel(4, line), dark);
            // Two rows further down the dark colour must be gone, which tells a thin line from a
            // filled area.
            QVERIFY(image.pixel(4, line + 2) != dark);
            // ...and the caption's ink lies both above and below that line.
            const QRgb window = group->palette().color(QPalette::Window).rgb();
            const QRgb light = group->palette().color(QPalette::Light).rgb();
            const int captionWidth = metrics.horizontalAdvance(group->title());
            bool above = false, below = false;
            for (int x = 9; x < 9 + captionWidth; ++x) {
                for (int y = 0; y < metrics.height(); ++y) {
                    const QRgb c = image.pixel(x, y);
                    // Whatever is neither background nor one of the two frame colours counts as
                    // ink, so a frame line running through the caption is not mistaken for text.
                    // Ink on the line's own row counts for neither side.
                    if (c != window && c != dark && c != light) {
                        above = above || y < line;
                        below = below || y > line;
                    }
                }
            }
            QVERIFY(above && below);
        }
    }

    void centringTruncatesTowardZero()
    {
        // 1000 - 503 leaves 497, and half of it, 248.5, becomes 248; 800 - 300 gives 250.
        QCOMPARE(TForm1::CentredPosition(QSize(503, 300), QRect(0, 0, 1000, 800)), QPoint(248, 250));
        // A window larger than the screen area gives negative positions: -3 / 2 becomes -1, where
        // rounding down would give -2, and -100 / 2 is exactly -50.
        QCOMPARE(TForm1::CentredPosition(QSize(1003, 900), QRect(0, 0, 1000, 800)), QPoint(-1, -50));
    }
};

// Supplies main() and the application object behind qApp. The .moc include has to follow the
// class, because a Q_OBJECT class defined in a .cpp file gets its meta-object code from there.
QTEST_MAIN(TForm1Test)
#include "TForm1_guitest.moc"
