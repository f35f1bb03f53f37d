#pragma once

#include "BackgroundWorker.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <stop_token>

namespace netupdate {

// One automatic web update on a worker of its own. After a successful run it hands OnComplete to the main
// thread and waits until it has run there. The object frees itself once the run has ended.
class TWebStatThread final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TWebStatThread)

public:
    // Create on the main thread. OnComplete runs only while context, a main-thread object, still exists.
    TWebStatThread(QObject* context, std::function<void()> onComplete);
    ~TWebStatThread() override;

    // Once only.
    void start();
    // Asks the run to end from any thread: its transfer is aborted and no hand-over follows.
    void Stop();
    // True when the run has ended; false when the deadline passed first.
    bool wait(QDeadlineTimer deadline);

    std::function<void()> OnComplete;

private:
    void Execute(std::stop_token stop);
    void CallOnComplete();

    QPointer<QObject> m_context;
    BackgroundWorker m_worker;
};

// Starts one self-freeing worker; onComplete runs on the main thread after a successful run.
void StartWebStatThread(QObject* context, std::function<void()> onComplete);

// For the program's normal end: stops every running worker and waits for them up to the timeout. True when
// all have ended. Main thread only.
bool StopAllWebStatThreads(std::chrono::milliseconds timeout = std::chrono::seconds(3));

} // namespace netupdate
