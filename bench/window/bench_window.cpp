// The window's conversion run, timed: a main window on the offscreen platform
// with its settings file in a temporary folder runs the create command on a
// Favorites tree, the confirmation answered OK and the completion question
// Cancel, nothing launched. The run goes on a thread beside the window, so it
// is timed from the create command until the window reports its end
// (runEnded), the window's event loop running in between.
//
//   zelk_bench_window FAVORITES OUT LAYOUT    prints "<seconds>" of the run
#include "app/TForm1.h"
#include "platform/Launcher.h"
#include "gui/MessageBox.h"
#include "gui/UiSetup.h"

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4 || std::string(argv[3]).find_first_not_of("012") != std::string::npos
        || std::string(argv[3]).size() != 1) {
        std::fprintf(stderr, "usage: %s FAVORITES OUT LAYOUT\n", argv[0]);
        return 2;
    }
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ui::SetUpApplication(app);
    QTemporaryDir home;
    if (!home.isValid())
        return std::perror("temporary folder"), 1;

    int launches = 0;
    launcher::SetHook([&launches](const launcher::Request&) { ++launches; return launcher::Result{}; });
    {
        TForm1 form(home.filePath(QStringLiteral("zelk.ini")).toStdString());
        form.txtOKINI->setText(QString::fromLocal8Bit(argv[1]));
        form.txtLINKDIR->setText(QString::fromLocal8Bit(argv[2]));
        QRadioButton* layouts[] = {form.optFORMAT1, form.optFORMAT2, form.optFORMAT3};
        layouts[argv[3][0] - '0']->setChecked(true);
        form.show();
        QCoreApplication::processEvents();

        msgbox::ClearRecorded();
        msgbox::SetNextAnswers({msgbox::Answer::Ok, msgbox::Answer::Cancel});
        QEventLoop loop;
        bool ended = false;
        QObject::connect(&form, &TForm1::runEnded, &loop, [&] {
            ended = true;
            loop.quit();
        });
        const auto start = std::chrono::steady_clock::now();
        form.cmdEXECClick();
        if (form.Running() && !ended) // not when the run did not start
            loop.exec();
        const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;

        // The run must have ended with the completion question, and nothing opened.
        const std::vector<msgbox::Shown>& shown = msgbox::Recorded();
        if (shown.size() != 2 || msgbox::Answering() || launches != 0) {
            std::fprintf(stderr, "the run did not end with the completion question (%zu boxes)\n",
                         shown.size());
            return 1;
        }
        std::printf("%.6f\n", seconds.count());
        form.close();
    }
    launcher::SetHook({});
    return 0;
}
