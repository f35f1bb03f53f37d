/*
 * Runs one FtpSession upload on a BackgroundWorker and reports it through Qt signals. On the
 * worker, run() uploads, reports uploaded(), then blocks until closeSession() sets the release
 * flag or the stop token fires; only then does it close the session. A failure of either step
 * becomes failed() with the exception's text, and the worker's own finished signal is passed on as
 * finished().
 */
#include "FtpUpload.h"

#include <exception>

namespace netupdate {

FtpUpload::FtpUpload(FtpUploadRequest request, QObject* parent, const FtpLimits& limits)
    : QObject(parent)
    , m_request(std::move(request))
    , m_session(limits)
{
    connect(&m_worker, &BackgroundWorker::finished, this, &FtpUpload::finished);
}

void FtpUpload::start()
{
    m_worker.start([this](std::stop_token stop) { run(stop); });
}

void FtpUpload::closeSession()
{
    {
        const std::lock_guard lock(m_releaseMutex);
        m_released = true;
    }
    m_releaseChanged.notify_all();
}

void FtpUpload::abort()
{
    m_worker.abort();
}

void FtpUpload::run(std::stop_token stop)
{
    // A stop request, as from abort(), aborts the session, so a transfer under way ends at once.
    const std::stop_callback abortOnStop(stop, [this] { m_session.Abort(); });
    reportFailureOf([this, &stop] {
        m_session.Upload(m_request);
        m_worker.report([this] { emit uploaded(); });
        waitForRelease(stop);
    });
    // This also runs after a failed or aborted upload.
    reportFailureOf([this] { m_session.Close(); });
}

void FtpUpload::reportFailureOf(const std::function<void()>& step)
{
    try {
        step();
    } catch (const std::exception& error) {
        m_worker.report([this, text = QString::fromStdString(error.what())] { emit failed(text); });
    }
}

// An abort releases the session as closeSession() does.
void FtpUpload::waitForRelease(std::stop_token stop)
{
    std::unique_lock lock(m_releaseMutex);
    m_releaseChanged.wait(lock, stop, [this] { return m_released; });
}

} // namespace netupdate
