#include "app/RunBeside.h"

#include "pages/Conversion.h"
#include "platform/OutOfMemory.h"
#include "platform/FileAttributes.h"

#include <QThread>

#include <exception>
#include <new>
#include <utility>

// What the run's thread works on. It is shared, so that a run the window no
// longer waits for still has it.
struct RunBeside::Job {
    pages::Request request;
    pages::ScanList list;
    std::atomic<bool> stop{false};
    errors::Error error;
    AnsiString failure;
    std::vector<errors::Error> warnings;
};

namespace {

// The run's side: every report becomes a signal of the RunBeside, which
// lives on the window's thread, so each is queued to the window. The bar is
// told only when its value changes, however many entries there are.
class Observer : public pages::RunObserver {
public:
    Observer(RunBeside& owner, std::atomic<bool>& stop, std::vector<errors::Error>& warnings)
        : m_owner(owner), m_stop(stop), m_warnings(warnings)
    {
    }
    void EnterStage(pages::RunStage stage) override
    {
        emit m_owner.stageEntered(static_cast<int>(stage));
    }
    void Progress(int percent) override
    {
        if (percent != m_percent)
            emit m_owner.progressed(percent);
        m_percent = percent;
    }
    void WaitingForOutputFolder() override { emit m_owner.waitingForOutputFolder(); }
    bool Stopping() override { return m_stop.load(); }
    void Warning(const errors::Error& warning) override { m_warnings.push_back(warning); }

private:
    RunBeside& m_owner;
    std::atomic<bool>& m_stop;
    std::vector<errors::Error>& m_warnings;
    int m_percent = -1;
};

} // namespace

RunBeside::RunBeside(QObject* parent) : QObject(parent) {}

RunBeside::~RunBeside()
{
    Stop();
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

void RunBeside::Start(pages::Request request)
{
    // The last run has sent `finished`: its thread is at its end.
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
    m_job = std::make_shared<Job>();
    m_job->request = std::move(request);
    m_thread = QThread::create([this, job = m_job] {
        Observer observer(*this, job->stop, job->warnings);
        try {
            // The source's order is a bookmark file's: a Favorites folder
            // keeps the list's order whatever the window's command says.
            if (job->request.fileOrder && fileattr::FolderExistsAt(job->request.source))
                job->request.fileOrder = false;
            job->error = pages::Run(job->request, job->list, observer);
        } catch (const std::bad_alloc&) {
            job->failure = errors::OutOfMemoryText();
        } catch (const std::exception& failure) {
            job->failure = failure.what();
        }
        emit finished();
    });
    m_thread->start();
}

void RunBeside::Stop()
{
    if (m_job)
        m_job->stop = true;
}

bool RunBeside::Wait(int milliseconds)
{
    return !m_thread || m_thread->wait(QDeadlineTimer(milliseconds));
}

const errors::Error& RunBeside::error() const
{
    return m_job->error;
}

const AnsiString& RunBeside::failure() const
{
    return m_job->failure;
}

const std::vector<errors::Error>& RunBeside::warnings() const
{
    return m_job->warnings;
}

const pages::Request& RunBeside::request() const
{
    return m_job->request;
}

pages::ScanList RunBeside::TakeList()
{
    return std::move(m_job->list);
}
