#include "FtpUpload.h"

#include <exception>

namespace netupdate {

FtpUpload::FtpUpload(FtpUploadRequest request, QObject* parent, const FtpLimits& limits)
    : QObject(parent)
    , m_request(std::move(request))
    , m_session(limits)
{}

FtpUpload::~FtpUpload()
{
    abort();
    if (m_thread.joinable())
        m_thread.join();
}

void FtpUpload::start()
{
    if (m_running || m_thread.joinable())
        return;
    m_running = true;
    m_thread = std::thread(&FtpUpload::run, this);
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
    m_session.Abort();
    closeSession();
}

void FtpUpload::run()
{
    reportFailureOf([this] {
        m_session.Upload(m_request);
        notify(&FtpUpload::uploaded);
        waitForRelease();
    });
    reportFailureOf([this] { m_session.Close(); });
    QMetaObject::invokeMethod(this, &FtpUpload::markFinished, Qt::QueuedConnection);
}

void FtpUpload::reportFailureOf(const std::function<void()>& step)
{
    try {
        step();
    } catch (const std::exception& error) {
        notifyFailure(QString::fromStdString(error.what()));
    }
}

void FtpUpload::waitForRelease()
{
    std::unique_lock lock(m_releaseMutex);
    m_releaseChanged.wait(lock, [this] { return m_released; });
}

// Queued to the owner's thread: the receivers run there, and notices still queued when the object is
// destroyed are dropped with it.
void FtpUpload::notify(void (FtpUpload::*signal)())
{
    QMetaObject::invokeMethod(this, signal, Qt::QueuedConnection);
}

void FtpUpload::notifyFailure(const QString& text)
{
    QMetaObject::invokeMethod(
        this, [this, text] { emit failed(text); }, Qt::QueuedConnection);
}

void FtpUpload::markFinished()
{
    m_running = false;
    emit finished();
}

} // namespace netupdate
