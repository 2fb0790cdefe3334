// The message box on the offscreen platform: answered from inside its own
// modal loop through the one hook of every modal window, and wide enough for
// its caption.
#include "gui/MessageBox.h"

#include "gui/ModalForm.h"
#include "platform/ShiftJis.h"
#include "gui/UiSetup.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QtTest>

// Drives msgbox::Show without a user by queueing answers first. Each Show then takes the oldest
// answer from modal::Answers() and runs it inside the modal loop, so answers must be pushed before
// the call they are meant for, in the same order as the boxes. An answer can read the live box
// before pressing a button, while msgbox::Recorded() keeps what was asked for later checks. Both
// lists are shared by the whole program, so cleanup() empties them after each test.
class MessageBoxTest : public QObject {
    Q_OBJECT

    QWidget m_main;

    static AnsiString Sjis(const char* utf8) { return sjis::FromUtf8(utf8); }

private slots:
    void initTestCase()
    {
        ui::SetUpApplication(*qApp);
        m_main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_main));
        // This makes m_main the parent that the first test expects to find on its box.
        msgbox::SetMainWindow(&m_main);
    }
    void cleanup()
    {
        modal::Answers().Clear();
        msgbox::ClearRecorded();
    }

    void answersComeFromTheQueueOfEveryModalWindow()
    {
        QString shownText;
        QWidget* shownParent = nullptr;
        // A hand-made answer reads the real box, then presses its button.
        modal::Answers().Push([&](QDialog& dialog) {
            // The cast holds because the only dialog opened while this answer is at the head of
            // the queue is the message box.
            auto& box = static_cast<QMessageBox&>(dialog);
            QVERIFY(box.isVisible());
            shownText = box.text();
            shownParent = box.parentWidget();
            box.button(QMessageBox::Cancel)->click();
        });
        modal::Answers().Push(msgbox::Press(msgbox::Answer::Ok));
        QVERIFY(msgbox::Answering());
        const auto first = msgbox::Show(Sjis("一行目\r\n二行目"), Sjis("確認"), msgbox::Icon::Information,
                                        msgbox::Buttons::OkCancel);
        const auto second = msgbox::Show(Sjis("終わり"), Sjis("確認"), msgbox::Icon::Question,
                                         msgbox::Buttons::OkCancel);
        QVERIFY(first == msgbox::Answer::Cancel);
        QVERIFY(second == msgbox::Answer::Ok);
        // The box gets the CR LF as a single line feed, while the recorded text checked below
        // keeps the caller's two characters.
        QCOMPARE(shownText, ui::Text("一行目\n二行目"));
        QCOMPARE(shownParent, &m_main);
        QVERIFY(!msgbox::Answering());
        QCOMPARE(msgbox::Recorded().size(), std::size_t(2));
        QCOMPARE(msgbox::Recorded()[0].text, Sjis("一行目\r\n二行目"));
        QVERIFY(msgbox::Recorded()[1].icon == msgbox::Icon::Question);
    }

    void aBoxLeftOpenIsClosedAsByItsCloseBox()
    {
        modal::Answers().Push([](QDialog&) {});
        QVERIFY(msgbox::Show(Sjis("?"), Sjis("確認"), msgbox::Icon::Question, msgbox::Buttons::OkCancel)
                == msgbox::Answer::Cancel);
        // An OK-only box has nothing else to answer.
        msgbox::SetNextAnswers({msgbox::Answer::Cancel});
        QVERIFY(msgbox::Show(Sjis("!"), Sjis("エラー"), msgbox::Icon::Error, msgbox::Buttons::Ok)
                == msgbox::Answer::Ok);
    }

    void theBoxIsWideEnoughForItsCaption()
    {
        const AnsiString caption = Sjis("IEのお気に入りをHTMLﾌｧｲﾙに変換する");
        int width = 0;
        modal::Answers().Push([&](QDialog& dialog) {
            // The width is read inside the answer, while the box is still up; after Show returns
            // only the copied number is left to check.
            width = dialog.width();
            static_cast<QMessageBox&>(dialog).button(QMessageBox::Ok)->click();
        });
        msgbox::Show(Sjis("範囲エラー"), caption, msgbox::Icon::Error, msgbox::Buttons::Ok);
        QVERIFY(width >= msgbox::CaptionWidth(ui::ToQt(caption)));
        QFont bold = ui::FormFont();
        bold.setBold(true);
        // A second measure that does not rely on CaptionWidth: the caption in bold form font plus
        // 100 pixels must fit.
        QVERIFY(width >= QFontMetrics(bold).horizontalAdvance(ui::ToQt(caption)) + 100);
    }
};

QTEST_MAIN(MessageBoxTest)
#include "MessageBox_guitest.moc"
