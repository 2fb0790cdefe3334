// The about box as the user meets it: real windows on the offscreen
// platform, each modal show answered from inside its modal loop, the
// launcher replaced so that nothing is started.
#include "platform/Launcher.h"
#include "gui/UiSetup.h"
#include "support/Forms.h"
#include "pages/Maker.h"
#include "gui/TForm2.h"

#include <QApplication>
#include <QFrame>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

#include <functional>

using testing_support::Activate;

// Runs the about box through testing_support::ShowAnswered, which shows it modally and calls the
// given lambda while it is up; the lambda must close the box, here by pressing OK, for the show to
// end. Link clicks go to the launcher hook set in initTestCase(), which stores the request in
// m_started and returns m_result. A test can therefore choose the launcher's outcome beforehand
// and read the requests afterwards. init() resets both and puts the main window back at 100, 200,
// so no test depends on the one before.
class TForm2Test : public QObject {
    Q_OBJECT

    QWidget m_main;
    std::vector<launcher::Request> m_started;
    launcher::Result m_result; // what the replaced launcher answers

    // A failed QVERIFY returns only from the function it stands in, here this helper or the
    // lambda, so the calling test goes on to its next line with the failure recorded.
    static void Show(TForm2& box, const std::function<void(TForm2&)>& answer)
    {
        QVERIFY(testing_support::ShowAnswered(box, answer));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(testing_support::SetUpFormsAndMainWindow(m_main));
        // The hook captures this object and stays set between tests, which is why
        // cleanupTestCase() takes it out again before the object goes away.
        launcher::SetHook([this](const launcher::Request& r) {
            m_started.push_back(r);
            return m_result;
        });
    }
    void cleanupTestCase()
    {
        launcher::SetHook({});
    }
    void init()
    {
        m_started.clear();
        m_result = {};
        m_main.move(100, 200);
        QCOMPARE(m_main.pos(), QPoint(100, 200));
    }

    void form()
    {
        TForm2 box(&m_main);
        QCOMPARE(box.windowTitle(), ui::Text("ﾊﾞｰｼﾞｮﾝ情報"));
        QCOMPARE(box.size(), QSize(242, 116));
        // Equal minimum and maximum sizes mean that the user cannot resize the box.
        QCOMPARE(box.minimumSize(), box.maximumSize());
        QCOMPARE(box.font(), ui::FormFont());
        QCOMPARE(box.Image1->geometry(), QRect(8, 8, 33, 33));
        QCOMPARE(box.Image1->pixmap().size(), QSize(32, 32));
        QCOMPARE(box.Bevel1->geometry(), QRect(0, 49, 241, 31));

        const struct {
            QPushButton* button;
            QRect geometry;
            const char* text;
            const char* hint;
        } buttons[] = {
            {box.Button1, {4, 87, 81, 21}, "HOME PAGE", maker::kHomePage},
            {box.Button2, {88, 87, 57, 21}, "MAIL", maker::kMail},
            {box.cmdOK, {160, 87, 73, 21}, "OK", ""},
        };
        for (const auto& b : buttons) {
            QCOMPARE(b.button->geometry(), b.geometry);
            QCOMPARE(b.button->text(), QString::fromLatin1(b.text));
            QCOMPARE(b.button->toolTip(), QString::fromLatin1(b.hint));
        }
        QVERIFY(box.cmdOK->isDefault());
        QVERIFY(!box.Button1->isDefault() && !box.Button2->isDefault());
        // The address is kept without a scheme so that it can serve as the hint as it stands;
        // links_data() expects the prefix to be added only for the launch.
        QCOMPARE(QString::fromLatin1(maker::kMail).indexOf(QStringLiteral("mailto:")), -1);

        // The labels at their places, each text whole inside the box and
        // clear of the others.
        const struct {
            QLabel* label;
            QPoint place;
            const char* text;
        } labels[] = {
            {box.Label1, {48, 8}, "Internet Explorerのお気に入りを"},
            {box.Label2, {104, 24}, "HTMLファイルに変換する"},
            {box.Label5, {48, 44}, "ZELK.EXE"},
            {box.Label3, {111, 44}, "Version 1.00"},
            {box.Label4, {131, 60}, "Produced By RUMA"},
        };
        for (const auto& l : labels) {
            QCOMPARE(l.label->pos(), l.place);
            QCOMPARE(l.label->text(), ui::Text(l.text));
            // A label narrower than its text would cut it off, so the width is measured with the
            // label's own font.
            QVERIFY(l.label->width() >= l.label->fontMetrics().horizontalAdvance(l.label->text()));
            QVERIFY2(box.rect().contains(l.label->geometry()), l.text);
            for (const auto& other : labels) {
                if (other.label != l.label)
                    QVERIFY2(!l.label->geometry().intersects(other.label->geometry()), l.text);
            }
        }
    }

    // Every show places the box at the main window plus 30, 40.
    void placement()
    {
        TForm2 box(&m_main);
        // One box is shown three times, so the place must be worked out again at each show. Main
        // window positions of 300, 50 and -20, 10 give 330, 90 and 10, 50; the negative one shows
        // that the box is not pushed off its offset by a main window partly outside the screen.
        const QPoint mains[] = {{100, 200}, {300, 50}, {-20, 10}};
        for (const QPoint& main : mains) {
            m_main.move(main);
            Show(box, [&](TForm2& b) {
                QCOMPARE(b.pos(), main + QPoint(30, 40));
                b.cmdOK->click();
            });
        }
    }

    void keyboard()
    {
        TForm2 box(&m_main);
        // The first round closes the box with the focus on Button2; the second shows the same box
        // again and so proves that the focus is set back to OK at each show, not just in a new
        // box.
        for (int i = 0; i < 2; ++i) {
            Show(box, [i](TForm2& b) {
                QVERIFY(Activate(b));
                // Every show starts with the focus on OK, and Tab goes on to
                // the two link buttons.
                QCOMPARE(QApplication::focusWidget(), b.cmdOK);
                // The three buttons form a ring: five Tabs from OK go once round it and end on
                // Button2.
                for (QPushButton* next : {b.Button1, b.Button2, b.cmdOK, b.Button1, b.Button2}) {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                    QCOMPARE(QApplication::focusWidget(), next);
                }
                if (i == 0) {
                    b.cmdOK->click(); // the focus stays on MAIL
                    return;
                }
                // The keys are sent to OK with the focus on it, so Return is tested on the button
                // that should accept the box.
                b.cmdOK->setFocus();
                // No button answers Esc.
                QTest::keyClick(b.cmdOK, Qt::Key_Escape);
                QVERIFY(b.isVisible());
                QTest::keyClick(b.cmdOK, Qt::Key_Return);
                QVERIFY(!b.isVisible());
                QCOMPARE(b.result(), int(QDialog::Accepted));
            });
        }
        QVERIFY(m_started.empty());
    }

    void buttonCaptionsKeepClearOfTheirBorders()
    {
        TForm2 box(&m_main);
        // The widths measured below depend on the font, so a substitute font is reported here
        // first.
        QCOMPARE(QFontInfo(box.cmdOK->font()).family(), QStringLiteral("IPAPGothic"));
        for (QPushButton* button : {box.Button1, box.Button2, box.cmdOK}) {
            const int width = button->fontMetrics().horizontalAdvance(button->text());
            // Ten pixels are kept free for the borders: Button2 is 57 wide, so its caption may
            // take at most 47.
            QVERIFY2(width + 10 <= button->width(), qPrintable(button->objectName()));
            QVERIFY(box.rect().contains(button->geometry()));
        }
        // QRect::right() is the last pixel inside, so with the designed places this compares 84
        // with 88.
        QVERIFY(box.Button1->geometry().right() < box.Button2->geometry().left());
    }

    void aBrowserThatCannotStartIsReportedOverTheBox()
    {
        // Set before the click because the hook hands m_result back at once; init() clears it
        // again for the next test.
        m_result = launcher::NotStarted("https://example.invalid/", "No application is registered as handling this file");
        TForm2 box(&m_main);
        QWidget* reportOwner = nullptr;
        QString reportText;
        Show(box, [&](TForm2& b) {
            // The report is a second modal window opened from within the click below. Its answer
            // has to be queued before that click, which does not return until the report is
            // closed.
            modal::Answers().Push([&](QDialog& report) {
                reportOwner = report.parentWidget();
                // Qt gives the text label of a QMessageBox this object name, so the text can be
                // read through the plain QDialog reference.
                reportText = report.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
                report.reject();
            });
            QTest::mouseClick(b.Button1, Qt::LeftButton);
            QVERIFY(b.isVisible());
            b.cmdOK->click();
        });
        QCOMPARE(reportOwner, &box);
        QCOMPARE(reportText, QStringLiteral("No application is registered as handling this file"));
    }

    // ClientPosition turns a wanted outer corner into the client corner by adding the frame's left
    // and top thickness. The first case borrows the main window's: 104 - 100 = 4 and 223 - 200 =
    // 23, so 130, 240 becomes 134, 263. The second uses the box's own: 12 - 10 = 2 and 28 - 10 =
    // 18, giving 132, 258. In the last both thicknesses are zero and the point stays as it is.
    void placementIsOfTheOuterFrameAlsoBeforeTheFirstShowing()
    {
        const QRect mainFrame(100, 200, 503, 284);
        const QRect mainClient(104, 223, 493, 257);
        // Never shown: no frame of its own yet; it will get the main window's.
        QCOMPARE(modal::ClientPosition(QPoint(130, 240), QRect(0, 0, 242, 116),
                                       QRect(0, 0, 242, 116), mainFrame, mainClient),
                 QPoint(134, 263));
        // Shown before: its own frame counts.
        QCOMPARE(modal::ClientPosition(QPoint(130, 240), QRect(10, 10, 246, 136),
                                       QRect(12, 28, 242, 116), mainFrame, mainClient),
                 QPoint(132, 258));
        // No frames at all (as here, on the offscreen platform).
        QCOMPARE(modal::ClientPosition(QPoint(130, 240), QRect(0, 0, 242, 116),
                                       QRect(0, 0, 242, 116), QRect(100, 200, 493, 238),
                                       QRect(100, 200, 493, 238)),
                 QPoint(130, 240));
    }

    // The button column holds an object name, which links() looks up with findChild, so renaming a
    // button in the form also means changing it here.
    void links_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("target");
        QTest::newRow("HOME PAGE") << "Button1" << QString::fromLatin1(maker::kHomePage);
        QTest::newRow("MAIL") << "Button2"
                              << QStringLiteral("mailto:") + QString::fromLatin1(maker::kMail);
    }
    void links()
    {
        QFETCH(QString, button);
        QFETCH(QString, target);
        TForm2 box(&m_main);
        Show(box, [&](TForm2& b) {
            auto* link = b.findChild<QPushButton*>(button);
            QVERIFY(link);
            // The hint as the mouse rests on the button.
            const QPoint centre = link->rect().center();
            // Sending the help event directly shows the hint at once, without the delay of a real
            // hover.
            QHelpEvent hover(QEvent::ToolTip, centre, link->mapToGlobal(centre));
            QApplication::sendEvent(link, &hover);
            QCOMPARE(QToolTip::text(), link->toolTip());
            // Hidden again so that the hint is out of the way of the click and its text is not
            // left over for the next row.
            QToolTip::hideText();

            QTest::mouseClick(link, Qt::LeftButton);
            QVERIFY(b.isVisible());
            // Exactly one request for one click; init() emptied the list before this row, so the
            // other link's request is not counted.
            QCOMPARE(m_started.size(), std::size_t(1));
            QVERIFY(m_started[0].verb == launcher::Verb::Open);
            QCOMPARE(QString::fromStdString(m_started[0].target), target);
            b.cmdOK->click();
        });
    }
};

QTEST_MAIN(TForm2Test)
#include "TForm2_guitest.moc"
