#pragma once

#include <QDeadlineTimer>
#include <QObject>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

namespace netupdate {

// Runs one job on a thread of its own, for an object of the user-interface thread that has to stay live
// while the job waits. The job gets a stop token: abort() sets it, and the job's stop callbacks end what it
// waits on. Its results reach the worker's own thread by queued calls, which are dropped once the worker
// is gone. Destroying the worker aborts the job and waits for its thread, so nothing outlives it: make it
// the last member of the object whose members the job uses.
class BackgroundWorker final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BackgroundWorker)

public:
    using Job = std::function<void(std::stop_token stop)>;

    explicit BackgroundWorker(QObject* parent = nullptr);
    ~BackgroundWorker() override;

    // Runs the job; once only.
    void start(Job job);
    // Callable from any thread, before start() too.
    void abort();
    // True when the job has returned, or was never started; false when the deadline passed first.
    bool wait(QDeadlineTimer deadline);

    // For the job: runs call on the worker's thread, after what the job reported before.
    void report(std::function<void()> call);
    // For the job: runs call on the worker's thread and waits until it has run there. An abort releases
    // the wait; a call that has not begun by then is passed over.
    void handOver(const std::function<void()>& call);

signals:
    // The job has returned; every report it made has come before.
    void finished();

private:
    void markEnded();

    std::stop_source m_stop;
    std::mutex m_endMutex;
    std::condition_variable m_endChanged;
    bool m_ended = false;
    std::thread m_thread;
};

} // namespace netupdate
