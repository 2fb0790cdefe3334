// How live the window stays during a run: a main window on the offscreen
// platform (or a real display) runs the create command on a Favorites tree,
// the confirmation answered OK and the completion question Cancel, nothing
// launched. A timer that asks to run every millisecond tells when pending
// events were processed.
//
//   zelk_bench_live FAVORITES OUT [CLOSE_AFTER_MS]
//
// Prints the run's seconds, how many distinct positions the progress bar
// took, how often events were processed and the longest time without. With
// CLOSE_AFTER_MS, the window is closed that long after the run starts; then
// it prints how long the run took to end after the close, whether any page
// was written and whether the settings file was saved.
#include "app/TForm1.h"
#include "platform/Launcher.h"
#include "platform/MessageBox.h"
#include "platform/UiSetup.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s FAVORITES OUT [CLOSE_AFTER_MS]\n", argv[0]);
        return 2;
    }
    const int closeAfter = argc == 4 ? std::atoi(argv[3]) : -1;
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ui::SetUpApplication(app);
    QTemporaryDir home;
    if (!home.isValid())
        return std::perror("temporary folder"), 1;
    const QString settingsPath = home.filePath(QStringLiteral("zelk.ini"));
    launcher::SetHook([](const launcher::Request&) { return launcher::Result{}; });

    int result = 0;
    {
        TForm1 form(settingsPath.toStdString());
        form.txtOKINI->setText(QString::fromLocal8Bit(argv[1]));
        form.txtLINKDIR->setText(QString::fromLocal8Bit(argv[2]));
        form.show();
        QCoreApplication::processEvents();

        std::set<int> positions;
        QObject::connect(form.ProgressBar1, &QProgressBar::valueChanged,
                         [&positions](int value) { positions.insert(value); });
        QElapsedTimer clock;
        qint64 lastTick = 0, longestGap = 0, ticks = 0;
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            longestGap = std::max(longestGap, now - lastTick);
            lastTick = now;
            ++ticks;
        });
        qint64 closedAt = -1;
        QTimer closer;
        closer.setSingleShot(true);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            closedAt = clock.elapsed();
            form.close();
        });

        msgbox::SetNextAnswers({msgbox::Answer::Ok, msgbox::Answer::Cancel});
        clock.start();
        ticker.start();
        if (closeAfter >= 0)
            closer.start(closeAfter);
        form.cmdEXECClick();
        const qint64 ended = clock.elapsed();
        ticker.stop();
        longestGap = std::max(longestGap, ended - lastTick);

        std::printf("run %.3f s, progress positions %zu, events processed %lld times, "
                    "longest without %lld ms\n",
                    ended / 1000.0, positions.size(), static_cast<long long>(ticks),
                    static_cast<long long>(longestGap));
        if (closeAfter >= 0) {
            const bool written = !QDir(QString::fromLocal8Bit(argv[2]))
                                      .entryList({QStringLiteral("*.html")}, QDir::Files)
                                      .isEmpty();
            std::printf("closed at %lld ms, run ended %lld ms after, pages written: %s, "
                        "settings saved: %s\n",
                        static_cast<long long>(closedAt), static_cast<long long>(ended - closedAt),
                        written ? "yes" : "no", QFileInfo::exists(settingsPath) ? "yes" : "no");
            result = closedAt >= 0 && !written && QFileInfo::exists(settingsPath) ? 0 : 1;
        }
    }
    launcher::SetHook({});
    return result;
}
