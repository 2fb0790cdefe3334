// The view menu's command that turns the watch's user service on and off, on
// the offscreen platform with a stand-in systemctl first on PATH that records
// its arguments and answers as the test tells it.
#include "app/TForm1.h"
#include "app/WatchService.h"

#include "gui/MessageBox.h"
#include "gui/UiSetup.h"
#include "support/Environment.h"
#include "support/MainWindow.h"
#include "support/TempDir.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

#include <sys/stat.h>

#include <cstdio>

using msgbox::Answer;
using testing_support::TempDir;

namespace {

// The stand-in: each call's arguments a line of "calls"; is-enabled prints
// the content of "state" (nothing at all: no user manager) and succeeds when
// it is "enabled"; enable and disable fail with "refused" on standard error
// while "fail" exists, and wait while "hold" exists.
const char* const kStandIn = R"sh(#!/bin/sh
here="$(dirname "$0")"
echo "$*" >> "$here/calls"
case "$*" in
  *is-enabled*)
    if [ ! -s "$here/state" ]; then echo "Failed to connect to bus: No medium found" >&2; exit 1; fi
    cat "$here/state"
    [ "$(cat "$here/state")" = enabled ] ;;
  *)
    while [ -e "$here/hold" ]; do sleep 0.01; done
    if [ -e "$here/fail" ]; then echo "refused by the stand-in" >&2; exit 1; fi ;;
esac
)sh";

} // namespace

class WatchServiceTest : public QObject {
    Q_OBJECT

private:
    TempDir* m_dir = nullptr;
    TForm1* m_form = nullptr;
    testing_support::ScopedEnv* m_path = nullptr;

    std::string bin() const { return *m_dir / "bin"; }
    QStringList calls() const
    {
        return QString::fromStdString(testing_support::ReadFile(bin() + "/calls")).split('\n', Qt::SkipEmptyParts);
    }
    // The window with the stand-in (or, without `standIn`, no systemctl at
    // all) on PATH, the service in `state`; the start-up question answered.
    WatchService* open(const std::string& state, bool standIn = true)
    {
        m_dir->makeDir("bin");
        if (standIn) {
            const std::string program = m_dir->writeFile("bin/systemctl", kStandIn);
            ::chmod(program.c_str(), 0755);
            m_dir->writeFile("bin/state", state);
            m_path = new testing_support::ScopedEnv("PATH", bin() + ":/usr/bin:/bin");
        } else {
            m_path = new testing_support::ScopedEnv("PATH", bin());
        }
        m_form = testing_support::OpenMainWindow(*m_dir);
        if (!m_form)
            return nullptr;
        WatchService* service = m_form->watchService;
        if (!QTest::qWaitFor([service] { return !service->Busy() && service->action()->isEnabled(); }, 30000))
            return nullptr;
        return service;
    }
    // Triggers the command, answers its box, and waits until it has settled.
    void trigger(WatchService* service)
    {
        msgbox::SetNextAnswers({Answer::Ok});
        QSignalSpy settled(service, &WatchService::settled);
        service->action()->trigger();
        QVERIFY(settled.count() > 0 || settled.wait(30000));
        QTRY_VERIFY_WITH_TIMEOUT(msgbox::Recorded().size() == 1, 30000);
    }
    QString boxText() const { return msgbox::Recorded().empty() ? QString() : ui::ToQt(msgbox::Recorded().back().text); }

private slots:
    void initTestCase() { ui::SetUpApplication(*qApp); }
    void init() { m_dir = new TempDir; }
    void cleanup()
    {
        msgbox::SetNextAnswers({});
        msgbox::ClearRecorded();
        delete m_form;
        m_form = nullptr;
        delete m_path;
        m_path = nullptr;
        delete m_dir;
        m_dir = nullptr;
    }

    void theCommandIsCheckableInTheViewMenuAndShowsTheStateAtStartUp()
    {
        WatchService* service = open("enabled");
        QVERIFY(service);
        QAction* action = service->action();
        QVERIFY(m_form->mnuVIEW->actions().contains(action));
        QCOMPARE(action->objectName(), QStringLiteral("mnuWATCH"));
        QCOMPARE(action->text(), ui::Text("ﾍﾟｰｼﾞを自動で更新(&A)"));
        QVERIFY(action->isCheckable());
        QVERIFY(action->isChecked());
        QCOMPARE(calls(), QStringList{"--user is-enabled zelk-watch.service"});
    }

    void turningItOnAndOffRunsSystemctlBesideTheWindow()
    {
        WatchService* service = open("disabled");
        QVERIFY(service);
        QVERIFY(!service->action()->isChecked());

        // The call waits on the stand-in: the window goes on meanwhile.
        m_dir->writeFile("bin/hold", "");
        msgbox::SetNextAnswers({Answer::Ok});
        QSignalSpy settled(service, &WatchService::settled);
        service->action()->trigger();
        QVERIFY(service->Busy());
        QVERIFY(!service->action()->isEnabled());
        QTest::qWait(0);
        QVERIFY(settled.isEmpty());
        std::remove((bin() + "/hold").c_str());
        QVERIFY(settled.count() > 0 || settled.wait(30000));
        QTRY_VERIFY_WITH_TIMEOUT(msgbox::Recorded().size() == 1, 30000);
        QCOMPARE(calls().last(), QStringLiteral("--user enable --now zelk-watch.service"));
        QVERIFY(service->action()->isChecked());
        QCOMPARE(msgbox::Recorded().back().icon, msgbox::Icon::Information);
        QVERIFY(boxText().contains(ui::Text("有効にしました")));

        msgbox::ClearRecorded();
        trigger(service);
        QCOMPARE(calls().last(), QStringLiteral("--user disable --now zelk-watch.service"));
        QVERIFY(!service->action()->isChecked());
        QVERIFY(boxText().contains(ui::Text("無効にしました")));
    }

    void aRefusalKeepsTheStateAndSaysWhy()
    {
        WatchService* service = open("disabled");
        QVERIFY(service);
        m_dir->writeFile("bin/fail", "");
        trigger(service);
        QCOMPARE(calls().last(), QStringLiteral("--user enable --now zelk-watch.service"));
        QVERIFY(!service->action()->isChecked());
        QCOMPARE(msgbox::Recorded().back().icon, msgbox::Icon::Warning);
        QVERIFY(boxText().contains("refused by the stand-in"));
    }

    void withoutSystemdTheCommandSaysHowToRunTheWatchByHand_data()
    {
        QTest::addColumn<bool>("standIn");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no user manager") << true << QStringLiteral("Failed to connect to bus");
        QTest::newRow("no systemctl") << false << ui::Text("systemctl が見つかりません");
    }
    void withoutSystemdTheCommandSaysHowToRunTheWatchByHand()
    {
        QFETCH(bool, standIn);
        QFETCH(QString, reason);
        WatchService* service = open("", standIn);
        QVERIFY(service);
        QVERIFY(!service->action()->isChecked());
        const int before = calls().size();
        trigger(service);
        QVERIFY(!service->action()->isChecked());
        QCOMPARE(calls().size(), before); // nothing but the question at start-up
        QVERIFY2(boxText().contains("zelk-convert --watch"), qPrintable(boxText()));
        QVERIFY2(boxText().contains(reason), qPrintable(boxText()));
    }
};

QTEST_MAIN(WatchServiceTest)
#include "WatchService_guitest.moc"
