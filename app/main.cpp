// zelk: start-up. The application gets its title, then the main window is
// created (its creation loads the settings), then the about box and the
// detailed settings dialog, hidden. Like the original, the window reads no
// command line; --help and --version print and end, anything else is refused.
#include "app/BrowserMenu.h"
#include "app/CommandLine.h"
#include "app/NoDisplay.h"
#include "app/TForm1.h"
#include "gui/ErrorGuard.h"
#include "gui/UiSetup.h"
#include "platform/SignalCleanup.h"

#include <QApplication>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// While the application connects to its display: the toolkit's own warnings
// are held back, and its fatal message (no platform could be started: the
// display named is not there) becomes our one line and exit code 1.
std::vector<std::string> g_heldMessages;

void StartUpMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) {
        std::fputs(startup::NoDisplayMessage().c_str(), stderr);
        std::_Exit(1);
    }
    g_heldMessages.push_back(message.toLocal8Bit().toStdString());
}

} // namespace

int main(int argc, char** argv)
{
    // A private copy of a places database is removed when the program is
    // ended by a signal; a write past the file-size limit fails with EFBIG.
    cleanup::PrepareSignals();
    std::setlocale(LC_ALL, "");
    if (const std::optional<int> code = startup::ReadCommandLine(argc, argv))
        return *code;
    if (startup::NoDisplay()) {
        std::fputs(startup::NoDisplayMessage().c_str(), stderr);
        return 1;
    }
    const QtMessageHandler previous = qInstallMessageHandler(StartUpMessages);
    // The toolkit's own options are not read either: it sees the program's name alone.
    int toolkitArgc = 1;
    QApplication app(toolkitArgc, argv);
    qInstallMessageHandler(previous);
    for (const std::string& message : g_heldMessages)
        std::fprintf(stderr, "%s\n", message.c_str());
    g_heldMessages.clear();

    ui::SetUpApplication(app);
    // The title names the task bar entry and captions the default error
    // report (errors::ApplicationTitle); Qt's display name would also be
    // appended to every window caption, so it is left unset.
    app.setApplicationName(QStringLiteral("zelk"));
    QGuiApplication::setDesktopFileName(QStringLiteral("zelk"));
    std::unique_ptr<TForm1> form1;
    errors::Guarded([&] { form1 = std::make_unique<TForm1>(); });
    if (!form1)
        return 0;
    form1->show();
    app.exec();
    // The window closed during a run or a browser search that is stuck on the
    // disk: the settings are saved, the run writes nothing and the search's
    // result is not wanted any more, so the program ends without them.
    if (!form1->WaitForRunThread(200) || !form1->browsers->Wait(200))
        std::_Exit(0);
    return 0;
}
