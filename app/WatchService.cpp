/*
 * Puts a checkable command in a menu and keeps its check mark in step with a systemd user unit by
 * running systemctl asynchronously. The constructor's query decides whether the unit can be used,
 * and a later click either changes the unit or explains how to do the work by hand. Both the query
 * and the change go through one helper, which disables the command while the process runs and
 * hands the outcome to a callback. The settled signal comes after that callback, so after any box
 * it shows has closed.
 */
#include "app/WatchService.h"

#include "gui/MessageBox.h"
#include "gui/UiSetup.h"

#include <QAction>
#include <QMenu>
#include <QProcess>

namespace {

AnsiString Ansi(const QString& text)
{
    // Works on a copy, because replace changes the string in place. The text must hold bare \n
    // only: "a\nb" becomes "a\r\nb", but an existing \r\n would become \r\r\n.
    return ui::FromQt(QString(text).replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
}

} // namespace

WatchService::WatchService(QMenu* menu, QObject* parent) : QObject(parent)
{
    m_action = menu->addAction(tr("ﾍﾟｰｼﾞを自動で更新(&A)"));
    m_action->setObjectName(QStringLiteral("mnuWATCH"));
    m_action->setCheckable(true);
    m_action->setEnabled(false);
    // triggered comes from the user's click and not from setChecked, so the handlers can correct
    // the check mark without calling Toggled again.
    connect(m_action, &QAction::triggered, this, &WatchService::Toggled);
    Systemctl({QStringLiteral("is-enabled"), QString::fromLatin1(kUnit)},
              [this](bool started, int exitCode, const QString& out, const QString& err) {
                  // is-enabled names the state on standard output ("enabled",
                  // "disabled", ...); without a word there, no user manager
                  // answered or the service is not installed.
                  const QString state = out.trimmed();
                  m_available = started && !state.isEmpty();
                  if (!started)
                      m_reason = tr("systemctl が見つかりません。");
                  else if (state.isEmpty())
                      m_reason = err.trimmed().isEmpty() ? tr("systemd のユーザーマネージャーが応答しません。") : err.trimmed();
                  // A disabled unit prints "disabled" with a nonzero exit code: it stays available
                  // but unchecked.
                  m_action->setChecked(m_available && exitCode == 0 && state.startsWith(QStringLiteral("enabled")));
              });
}

void WatchService::Systemctl(const QStringList& arguments, Done done)
{
    m_action->setEnabled(false);
    m_process = new QProcess(this);
    m_process->setProgram(QStringLiteral("systemctl"));
    m_process->setArguments(QStringList{QStringLiteral("--user")} + arguments);
    QProcess* process = m_process;
    // Runs at most once for each process: the first call clears m_process, and a later one no
    // longer matches and returns.
    const auto finish = [this, process, done](bool started) {
        if (m_process != process)
            return;
        m_process = nullptr;
        const QString out = started ? QString::fromLocal8Bit(process->readAllStandardOutput()) : QString();
        const QString err = started ? QString::fromLocal8Bit(process->readAllStandardError()) : QString();
        // A crash or a failed start gives -1, so callers can take 0 alone as success.
        const int exitCode = started && process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
        // This runs inside one of the process's own signals, so deletion has to wait for the event
        // loop.
        process->deleteLater();
        m_action->setEnabled(true);
        done(started, exitCode, out, err);
        emit settled();
    };
    connect(process, &QProcess::finished, this, [finish] { finish(true); });
    connect(process, &QProcess::errorOccurred, this, [finish](QProcess::ProcessError error) {
        // Other errors, such as a crash, are still followed by finished, which reports them with
        // the output.
        if (error == QProcess::FailedToStart)
            finish(false);
    });
    process->start();
}

void WatchService::Toggled(bool on)
{
    // The click has already flipped the check mark, so it is taken back here.
    if (!m_available) {
        m_action->setChecked(false);
        ShowByHand(m_reason);
        emit settled();
        return;
    }
    const QString verb = on ? QStringLiteral("enable") : QStringLiteral("disable");
    // With --now the unit is also started or stopped at once, not just at the next login.
    Systemctl({verb, QStringLiteral("--now"), QString::fromLatin1(kUnit)},
              [this, on](bool started, int exitCode, const QString&, const QString& err) {
                  if (started && exitCode == 0) {
                      msgbox::Show(Ansi(on ? tr("ページの自動更新を有効にしました。お気に入りやブックマークが変わるたびに、"
                                                "最後に保存した設定でページを作り直します (ログインのたびに始まります)。")
                                           : tr("ページの自動更新を無効にしました。")),
                                   Ansi(tr("ページの自動更新")), msgbox::Icon::Information, msgbox::Buttons::Ok);
                      return;
                  }
                  // Not changed: the command shows the state as it was.
                  m_action->setChecked(!on);
                  const QString reason = started ? err.trimmed() : tr("systemctl が見つかりません。");
                  msgbox::Show(Ansi((on ? tr("ページの自動更新を有効にできませんでした。")
                                        : tr("ページの自動更新を無効にできませんでした。"))
                                    + QStringLiteral("\n") + reason),
                               Ansi(tr("ページの自動更新")), msgbox::Icon::Warning, msgbox::Buttons::Ok);
              });
}

void WatchService::ShowByHand(const QString& reason)
{
    msgbox::Show(Ansi(tr("ページの自動更新のサービスを使えません。") + QStringLiteral("\n") + reason + QStringLiteral("\n\n")
                      + tr("手で動かすには、端末で次のコマンドを実行してください (最後に保存した設定を使います):")
                      + QStringLiteral("\n    zelk-convert --watch\n")
                      + tr("ログインのたびに動かすには、このコマンドをデスクトップの自動起動に登録してください。")),
                 Ansi(tr("ページの自動更新")), msgbox::Icon::Information, msgbox::Buttons::Ok);
}
