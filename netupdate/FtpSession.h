#pragma once

#include "CurlSupport.h"
#include "FtpRequest.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <mutex>

namespace netupdate {

struct FtpLimits {
    // To connect, read the greeting and log in.
    std::chrono::milliseconds ConnectTimeout{15'000};
    // For each reply, for the server's connection back for the data, and for the data to move.
    std::chrono::milliseconds StallTimeout{60'000};
};

// One FTP session for one upload, on libcurl. Upload() connects, logs in (USER, and PASS when the server
// asks for it), changes directory once for each part of the directory text, and stores the file under its
// own name in active mode (PORT, STOR). The session then stays open, so that people can be told the file
// arrived before Close() ends it with QUIT. Besides these, libcurl sends PWD and TYPE I; nothing else goes
// out, and no proxy is used.
class FtpSession final {
public:
    static inline const QString AbortedText = QStringLiteral("The upload was aborted");

    explicit FtpSession(const FtpLimits& limits = {});
    ~FtpSession();
    FtpSession(const FtpSession&) = delete;
    FtpSession& operator=(const FtpSession&) = delete;

    // Throws FtpError with the server's own reply where it refused something. Nothing is sent to any
    // server when the request itself is at fault: the port, a control character in a text, a host name
    // that cannot be one, a local file that cannot be opened.
    void Upload(const FtpUploadRequest& request);
    // Ends a session left open with QUIT, waiting for the reply up to the stall limit. The reply itself is
    // not examined: libcurl sends QUIT while it cleans up, and reports nothing then. Call it on the thread
    // of Upload(); the session cannot upload again afterwards.
    void Close();
    // Callable from any thread: a transfer under way ends at once, without QUIT, and Upload() fails with
    // AbortedText; an upload not yet begun fails the same way.
    void Abort();

private:
    FtpLimits m_limits;
    std::atomic<bool> m_aborted = false;
    // Abort() wakes the multi handle from another thread while Close() may free it.
    std::mutex m_multiMutex;
    curl::MultiHandle m_multi;
};

} // namespace netupdate
