#pragma once

#include "CurlSupport.h"
#include "FtpRequest.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>

namespace netupdate {

struct FtpLimits {
    // To connect, read the greeting and log in.
    std::chrono::milliseconds ConnectTimeout{15'000};
    // For each reply, for the server's connection back for the data, and for the data to move.
    std::chrono::milliseconds StallTimeout{60'000};
    // For the reply to QUIT: a server that never gives it must not hold up the close.
    std::chrono::milliseconds QuitTimeout{3'000};
};

// One FTP session for one upload, on libcurl. Upload() connects, logs in (USER, and PASS when the server
// asks for it), changes directory once for each part of the directory text, and stores the file under its
// own name in active mode (PORT, STOR; EPRT for an IPv6 address). The session then stays open, so that
// people can be told the file arrived before Close() ends it with QUIT. Besides these, libcurl sends PWD
// and TYPE I; nothing else goes out, and no proxy is used.
class FtpSession final {
public:
    static inline const QString AbortedText = QStringLiteral("The upload was aborted");

    explicit FtpSession(const FtpLimits& limits = {});
    ~FtpSession();
    FtpSession(const FtpSession&) = delete;
    FtpSession& operator=(const FtpSession&) = delete;

    // Throws FtpError with the server's own reply, all its lines, where it refused something, and with
    // words that say what went wrong otherwise: a reply that is no FTP, a connection that broke, the time
    // limit that passed. Nothing is sent to any server when the request itself is at fault: the port, a
    // control character in a text, a host name that cannot be one, a local file that cannot be opened.
    void Upload(const FtpUploadRequest& request);
    // Ends a session left open with QUIT, waiting for the reply up to the QUIT limit, and closes the
    // connection whatever the reply. After an upload that succeeded, a reply that refuses QUIT throws
    // FtpError with that reply; after a failed one the failure has been told already. Call it on the thread
    // of Upload(); the session cannot upload again afterwards.
    void Close();
    // Callable from any thread: a transfer under way ends at once, without QUIT, and Upload() fails with
    // AbortedText; an upload not yet begun fails the same way.
    void Abort();

private:
    // Where Upload() went, for the QUIT of Close().
    struct Contact {
        FtpUploadRequest request;
        int port = 0;
    };

    // Sends QUIT on the connection Upload() left open, if any; the reply when it refuses.
    std::optional<QString> quit(CURLM* multi) const;

    FtpLimits m_limits;
    std::atomic<bool> m_aborted = false;
    // Abort() wakes the multi handle from another thread while Close() may free it.
    std::mutex m_multiMutex;
    curl::MultiHandle m_multi;
    std::optional<Contact> m_contacted;
    bool m_uploaded = false;
};

} // namespace netupdate
