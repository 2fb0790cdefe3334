// A conversion run on a thread of its own beside the window, so that the
// window never waits on the disk: the run's stages and progress reach the
// window as queued signals, and its end as `finished`. A run asked to stop
// writes nothing; one stuck in a system call is left to itself, and the
// window need not wait for it.
#pragma once

#include "pages/ScanList.h"
#include "pages/Request.h"
#include "platform/AnsiString.h"
#include "platform/Error.h"

#include <QObject>

#include <atomic>
#include <memory>
#include <vector>

class QThread;

class RunBeside : public QObject {
    Q_OBJECT

public:
    explicit RunBeside(QObject* parent = nullptr);
    // Asks a run that is still going to stop and waits for its thread.
    ~RunBeside() override;

    // Starts a run of `request`, once the last run (if any) has sent
    // `finished`.
    void Start(pages::Request request);
    // Asks the run to stop: it writes nothing from then on. Returns at once.
    void Stop();
    // Waits at most `milliseconds` for the run's thread to end; true when it
    // has (or none was going).
    bool Wait(int milliseconds);

    // How the last run ended, once `finished` has come: its error, or the
    // text of a failure that no error kind covers (for the default error
    // report), or neither when every page was written.
    const errors::Error& error() const;
    const AnsiString& failure() const;
    // What the last run warned of without stopping (a bookmark file that
    // ends early), once `finished` has come.
    const std::vector<errors::Error>& warnings() const;
    // What the last run was asked to do.
    const pages::Request& request() const;
    // The scan list of the last run, taken over by the caller.
    pages::ScanList TakeList();

signals:
    void stageEntered(int stage); // a pages::RunStage
    void progressed(int percent);
    void waitingForOutputFolder();
    void finished();

private:
    struct Job;
    std::shared_ptr<Job> m_job;
    QThread* m_thread = nullptr;
};
