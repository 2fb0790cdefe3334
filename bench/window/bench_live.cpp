// How live the window stays during a run on a slow tree (bench/window/live.sh
// preloads the slow library): a main window on the offscreen platform (or a
// real display) runs the create command on a Favorites tree, the
// confirmation answered OK and the completion question Cancel, nothing
// launched. A timer that asks to run every millisecond tells when pending
// events were processed; the same timer reads the status label, to tell the
// stages apart.
//
//   zelk_bench_live FAVORITES OUT                 a whole run
//   zelk_bench_live FAVORITES OUT EXIT_AFTER_MS [STALL_MARK]
//                                                 the exit command in the run
//
// A whole run prints its seconds, how long the scan lasted (until the status
// label read 変換中), how many distinct positions the progress bar took, how
// often events were processed and the longest time without.
//
// With EXIT_AFTER_MS, the exit command (mnuEXIT) is given that long after the
// scan began, or, with STALL_MARK, that long after the file STALL_MARK
// appeared (the slow library makes it while a listing stalls). Then the
// program's part ends as the real main() ends it: the event loop returns and
// the run's thread is waited for at most 200 ms (after which main() would
// end the process). It prints the time from the exit command to that point,
// the longest time without events before the exit command (and, with
// STALL_MARK, while the stall held), and, once the run's thread has ended,
// whether any page was written and whether the settings file was saved.
#include "app/TForm1.h"
#include "app/WindowTexts.h"
#include "platform/Launcher.h"
#include "gui/MessageBox.h"
#include "gui/UiSetup.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

namespace {

// The real main() waits this long for a run's thread after its event loop.
constexpr int kThreadWaitMs = 200;

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: %s FAVORITES OUT [EXIT_AFTER_MS [STALL_MARK]]\n", argv[0]);
        return 2;
    }
    const QString outFolder = QString::fromLocal8Bit(argv[2]);
    const int exitAfter = argc >= 4 ? std::atoi(argv[3]) : -1;
    const QString stallMark = argc == 5 ? QString::fromLocal8Bit(argv[4]) : QString();
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ui::SetUpApplication(app);
    QTemporaryDir home;
    if (!home.isValid())
        return std::perror("temporary folder"), 1;
    const QString settingsPath = home.filePath(QStringLiteral("zelk.ini"));
    launcher::SetHook([](const launcher::Request&) { return launcher::Result{}; });
    const QString scanning = ui::ToQt(windowtexts::StatusScanning());
    const QString converting = ui::ToQt(windowtexts::StatusConverting());

    int result = 0;
    {
        TForm1 form(settingsPath.toStdString());
        form.txtOKINI->setText(QString::fromLocal8Bit(argv[1]));
        form.txtLINKDIR->setText(outFolder);
        form.show();
        QCoreApplication::processEvents();

        std::set<int> positions;
        QObject::connect(form.ProgressBar1, &QProgressBar::valueChanged,
                         [&positions](int value) { positions.insert(value); });

        // Every time is in milliseconds since the create command; -1 is "not yet".
        QElapsedTimer clock;
        qint64 lastTick = 0, longestGap = 0, ticks = 0;
        qint64 scanStart = -1, scanEnd = -1, stallSeen = -1, exitAt = -1, ended = -1;
        qint64 longestGapStalled = 0;
        bool stallHeldAtExit = false;
        const auto exitCommand = [&](qint64 now) {
            stallHeldAtExit = !stallMark.isEmpty() && QFileInfo::exists(stallMark);
            exitAt = now;
            clock.restart(); // from here on, the clock times the exit
            form.mnuEXIT->trigger();
        };
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            if (exitAt >= 0)
                return;
            const qint64 now = clock.elapsed();
            longestGap = std::max(longestGap, now - lastTick);
            if (stallSeen >= 0)
                longestGapStalled = std::max(longestGapStalled, now - lastTick);
            lastTick = now;
            ++ticks;
            const QString status = form.lblSTS->text();
            if (scanStart < 0 && status == scanning)
                scanStart = now;
            if (scanEnd < 0 && status == converting)
                scanEnd = now;
            if (exitAfter < 0)
                return;
            if (stallMark.isEmpty()) {
                if (scanStart >= 0 && now - scanStart >= exitAfter)
                    exitCommand(now);
            } else if (stallSeen < 0) {
                if (QFileInfo::exists(stallMark))
                    stallSeen = now;
            } else if (now - stallSeen >= exitAfter) {
                exitCommand(now);
            }
        });
        QObject::connect(&form, &TForm1::runEnded, &app, [&] {
            ended = clock.elapsed();
            QCoreApplication::quit();
        });

        msgbox::SetNextAnswers({msgbox::Answer::Ok, msgbox::Answer::Cancel});
        clock.start();
        ticker.start();
        form.cmdEXECClick();
        if (!form.Running()) {
            std::fprintf(stderr, "the run did not start\n");
            return 1;
        }
        // The window closed by the exit command ends the event loop, as in
        // the real program; a whole run ends it at runEnded.
        app.exec();

        if (exitAfter < 0) {
            ticker.stop();
            longestGap = std::max(longestGap, ended - lastTick);
            std::printf("run %.3f s, scan %.3f s, progress positions %zu, events processed %lld "
                        "times, longest without %lld ms\n",
                        ended / 1000.0, (scanEnd >= 0 ? scanEnd : ended) / 1000.0,
                        positions.size(), static_cast<long long>(ticks),
                        static_cast<long long>(longestGap));
            result = ended >= 0 ? 0 : 1;
        } else {
            const bool threadEnded = form.WaitForRunThread(kThreadWaitMs);
            const qint64 toEnd = clock.nsecsElapsed();
            ticker.stop();
            if (exitAt < 0) {
                std::fprintf(stderr, "the run ended before the exit command\n");
                return 1;
            }
            std::printf("exit command %lld ms into the %s, events processed %lld times before "
                        "it, longest without %lld ms",
                        static_cast<long long>(exitAt - (stallMark.isEmpty() ? scanStart : stallSeen)),
                        stallMark.isEmpty() ? "scan" : "stall", static_cast<long long>(ticks),
                        static_cast<long long>(longestGap));
            if (!stallMark.isEmpty())
                std::printf(" (while stalled %lld ms, stall still held at the exit: %s)",
                            static_cast<long long>(longestGapStalled),
                            stallHeldAtExit ? "yes" : "no");
            std::printf("\nexit command to the end of the program's part %.3f s (run's thread "
                        "ended by then: %s)\n",
                        toEnd / 1e9, threadEnded ? "yes" : "no, main() would end the process");
            std::fflush(stdout);

            // Not timed: the run's thread is let finish, to see what it left.
            while (!form.WaitForRunThread(1000)) {
            }
            const qint64 threadAfter = clock.elapsed();
            const QStringList left = QDir(outFolder).entryList(QDir::Files | QDir::NoDotAndDotDot);
            const bool written = !QDir(outFolder).entryList({QStringLiteral("*.html")}, QDir::Files)
                                      .isEmpty();
            const bool saved = QFileInfo::exists(settingsPath);
            std::printf("run's thread ended %.3f s after the exit command, pages written: %s, "
                        "files in the output folder: %lld, settings saved: %s\n",
                        threadAfter / 1000.0, written ? "yes" : "no",
                        static_cast<long long>(left.size()), saved ? "yes" : "no");
            result = !written && saved ? 0 : 1;
        }
    }
    launcher::SetHook({});
    return result;
}
