#include "BackgroundWorker.h"

#include <memory>

namespace netupdate {

BackgroundWorker::BackgroundWorker(QObject* parent)
    : QObject(parent)
{}

BackgroundWorker::~BackgroundWorker()
{
    abort();
    if (m_thread.joinable())
        m_thread.join();
}

void BackgroundWorker::start(Job job)
{
    if (m_thread.joinable())
        return;
    m_thread = std::thread([this, job = std::move(job)] {
        job(m_stop.get_token());
        markEnded();
        QMetaObject::invokeMethod(this, &BackgroundWorker::finished, Qt::QueuedConnection);
    });
}

void BackgroundWorker::abort()
{
    m_stop.request_stop();
}

bool BackgroundWorker::wait(QDeadlineTimer deadline)
{
    if (!m_thread.joinable())
        return true;
    const auto ended = [this] { return m_ended; };
    std::unique_lock lock(m_endMutex);
    if (deadline.isForever()) {
        m_endChanged.wait(lock, ended);
        return true;
    }
    return m_endChanged.wait_for(lock, deadline.remainingTimeAsDuration(), ended);
}

// Queued to this object: the call runs on its thread, and one still queued when it goes is dropped with it.
void BackgroundWorker::report(std::function<void()> call)
{
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

void BackgroundWorker::handOver(const std::function<void()>& call)
{
    // Shared, as the queued call may run after an abort has let the job go on.
    struct HandOver {
        std::mutex mutex;
        std::condition_variable_any ran;
        bool done = false;
    };
    const auto state = std::make_shared<HandOver>();
    const std::stop_token stop = m_stop.get_token();
    report([state, stop, call] {
        // Held while the call runs, so the job waits for its end even when an abort comes meanwhile.
        const std::lock_guard lock(state->mutex);
        if (!stop.stop_requested())
            call();
        state->done = true;
        state->ran.notify_all();
    });
    std::unique_lock lock(state->mutex);
    state->ran.wait(lock, stop, [&state] { return state->done; });
}

void BackgroundWorker::markEnded()
{
    {
        const std::lock_guard lock(m_endMutex);
        m_ended = true;
    }
    m_endChanged.notify_all();
}

} // namespace netupdate
