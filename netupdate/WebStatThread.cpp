/*
 * Runs automatic web updates on self-freeing workers and keeps a list of the live ones so the
 * program's end can stop them. Each TWebStatThread adds itself to liveWorkers when built and
 * removes itself when destroyed, and the worker's finished signal schedules deleteLater. Execute
 * calls WebUpdate with the stop token and, on success, passes CallOnComplete to the worker's
 * handOver.
 */
#include "WebStatThread.h"

#include "WebUpdate.h"

#include <QList>

namespace netupdate {

namespace {

// Workers that exist, running or waiting to be freed; only the main thread touches the list.
QList<TWebStatThread*>& liveWorkers()
{
    static QList<TWebStatThread*> workers;
    return workers;
}

} // namespace

TWebStatThread::TWebStatThread(QObject* context, std::function<void()> onComplete)
    : OnComplete(std::move(onComplete))
    , m_context(context)
{
    connect(&m_worker, &BackgroundWorker::finished, this, &QObject::deleteLater);
    liveWorkers().append(this);
}

TWebStatThread::~TWebStatThread()
{
    liveWorkers().removeOne(this);
}

void TWebStatThread::start()
{
    m_worker.start([this](std::stop_token stop) { Execute(stop); });
}

void TWebStatThread::Stop()
{
    m_worker.abort();
}

bool TWebStatThread::wait(QDeadlineTimer deadline)
{
    return m_worker.wait(deadline);
}

void TWebStatThread::Execute(std::stop_token stop)
{
    WebUpdateOptions options;
    options.Stop = stop;
    if (WebUpdate(true, options))
        m_worker.handOver([this] { CallOnComplete(); });
}

void TWebStatThread::CallOnComplete()
{
    // m_context is a QPointer, so it reads null once the context object has been destroyed, and
    // OnComplete is then skipped.
    if (!m_context.isNull() && OnComplete)
        OnComplete();
}

void StartWebStatThread(QObject* context, std::function<void()> onComplete)
{
    (new TWebStatThread(context, std::move(onComplete)))->start();
}

bool StopAllWebStatThreads(std::chrono::milliseconds timeout)
{
    const QDeadlineTimer deadline(timeout);
    // This is a copy, because each delete in the loop below removes an entry from the live list
    // through the destructor.
    const QList<TWebStatThread*> workers = liveWorkers();
    for (TWebStatThread* worker : workers)
        worker->Stop();
    bool allEnded = true;
    for (TWebStatThread* worker : workers) {
        if (worker->wait(deadline))
            delete worker; // its pending deleteLater goes with it; the event loop may never run again
        else
            allEnded = false;
    }
    return allEnded;
}

} // namespace netupdate
