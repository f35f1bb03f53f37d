#pragma once

#include "BackgroundWorker.h"
#include "FtpRequest.h"
#include "FtpSession.h"

#include <QObject>
#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>

namespace netupdate {

// One upload of the exported statistics file on a worker, so that the dialog that starts it stays live.
// It reports back by signals, emitted on the thread that owns the object. After uploaded() the session
// stays open until closeSession(), so that "Done with ftp." is shown before QUIT goes out; a server that
// refuses QUIT then is reported by failed(). Destroying the object aborts what is still running and
// waits for it, so nothing outlives the object.
class FtpUpload final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FtpUpload)

public:
    explicit FtpUpload(FtpUploadRequest request, QObject* parent = nullptr, const FtpLimits& limits = {});

    // Starts the upload; once only.
    void start();
    // After uploaded(): ends the session, which sends QUIT, then failed() if the server refused it, and
    // finished().
    void closeSession();
    // A transfer under way ends at once and fails with FtpSession::AbortedText; an open session is
    // closed.
    void abort();

signals:
    // The file is stored on the server; the session waits for closeSession().
    void uploaded();
    // The upload, or the QUIT after it, failed, with the text people see. Only finished() follows.
    void failed(const QString& text);
    // The upload has ended and the session is closed.
    void finished();

private:
    void run(std::stop_token stop);
    void reportFailureOf(const std::function<void()>& step);
    void waitForRelease(std::stop_token stop);

    FtpUploadRequest m_request;
    FtpSession m_session;
    std::mutex m_releaseMutex;
    std::condition_variable_any m_releaseChanged;
    bool m_released = false;
    BackgroundWorker m_worker;
};

} // namespace netupdate
