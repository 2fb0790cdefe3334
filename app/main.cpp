// zelk: start-up. The application gets its title, then the main window is
// created (its creation loads the settings), then the about box and the
// detailed settings dialog, hidden. Like the original, no command line is read.
#include "app/TForm1.h"
#include "platform/ErrorGuard.h"
#include "platform/UiSetup.h"

#include <QApplication>

#include <clocale>
#include <memory>

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    QApplication app(argc, argv);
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
    return 0;
}
