// The view menu's command that turns the user service of the watch
// (zelk-watch.service: zelk-convert --watch with the window's settings) on
// and off. systemctl runs beside the window (QProcess, no shell), so the
// window stays live; its state is read at start-up (is-enabled), and each
// change's outcome is shown in a box. Where systemd is missing (no
// systemctl, no user manager, the service not installed), the command says
// how to run the watch by hand.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QProcess;

class WatchService : public QObject {
    Q_OBJECT

public:
    // The name systemctl knows the service by.
    static constexpr const char* kUnit = "zelk-watch.service";

    // Adds the checkable command to `menu` and asks for the service's state.
    WatchService(QMenu* menu, QObject* parent);

    QAction* action() const { return m_action; }
    // Whether a systemctl call is under way.
    bool Busy() const { return m_process != nullptr; }

signals:
    // A systemctl call ended and the command shows its outcome.
    void settled();

private:
    using Done = std::function<void(bool started, int exitCode, const QString& out, const QString& err)>;
    void Systemctl(const QStringList& arguments, Done done);
    void Toggled(bool on);
    void ShowByHand(const QString& reason);

    QAction* m_action;
    QProcess* m_process = nullptr;
    bool m_available = false;
    QString m_reason; // why the service cannot be used, when it cannot
};
