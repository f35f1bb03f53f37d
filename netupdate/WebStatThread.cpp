#include "WebStatThread.h"

#include "WebUpdate.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QList>

namespace netupdate {

namespace {

// Workers that exist, running or waiting to be freed; only the main thread touches the list.
QList<TWebStatThread*>& liveWorkers()
{
    static QList<TWebStatThread*> workers;
    return workers;
}

// A worker that had passed its stop check before Stop() may be blocked in its hand-over; dropping the
// queued hand-over releases it.
bool waitStopped(TWebStatThread* worker, const QDeadlineTimer& deadline)
{
    do {
        QCoreApplication::removePostedEvents(worker, QEvent::MetaCall);
        if (worker->wait(QDeadlineTimer(std::chrono::milliseconds(10))))
            return true;
    } while (!deadline.hasExpired());
    return false;
}

} // namespace

TWebStatThread::TWebStatThread(QObject* context, std::function<void()> onComplete)
    : OnComplete(std::move(onComplete))
    , m_context(context)
{
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    liveWorkers().append(this);
}

TWebStatThread::~TWebStatThread()
{
    liveWorkers().removeOne(this);
}

void TWebStatThread::Stop()
{
    m_stop.request_stop();
}

void TWebStatThread::run()
{
    WebUpdateOptions options;
    options.Stop = m_stop.get_token();
    if (WebUpdate(true, options) && !m_stop.stop_requested())
        QMetaObject::invokeMethod(this, &TWebStatThread::CallOnComplete, Qt::BlockingQueuedConnection);
}

void TWebStatThread::CallOnComplete()
{
    if (!m_context.isNull() && OnComplete && !m_stop.stop_requested())
        OnComplete();
}

void StartWebStatThread(QObject* context, std::function<void()> onComplete)
{
    (new TWebStatThread(context, std::move(onComplete)))->start();
}

bool StopAllWebStatThreads(std::chrono::milliseconds timeout)
{
    const QDeadlineTimer deadline(timeout);
    const QList<TWebStatThread*> workers = liveWorkers();
    for (TWebStatThread* worker : workers)
        worker->Stop();
    bool allEnded = true;
    for (TWebStatThread* worker : workers) {
        if (waitStopped(worker, deadline))
            delete worker; // its pending deleteLater goes with it; the event loop may never run again
        else
            allEnded = false;
    }
    return allEnded;
}

} // namespace netupdate
