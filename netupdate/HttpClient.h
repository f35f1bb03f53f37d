#pragma once

#include "CurlSupport.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

namespace netupdate {

struct HttpExchange;

struct TransferLimits {
    std::chrono::milliseconds ConnectTimeout{15'000};
    std::chrono::milliseconds Timeout{60'000}; // the whole transfer, redirects included; zero: none
    qint64 MaxBodySize = 1'048'576;            // 1 MiB
};

// A synchronous HTTP/1.0 GET for one operation. Only http and https addresses are fetched, also when a
// server redirects elsewhere. Every failure is a WebUpdateError carrying the text people see.
class HttpClient final {
public:
    static inline const char* const Agent = "Mozilla/3.0 (compatible)";
    static inline const char* const Accept = "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*";
    static inline const QString AbortedText = QStringLiteral("Connection aborted on request");

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void setUrl(const QString& url) { m_url = url; }
    // "host[:port]", a leading "scheme://" allowed, port 80 where none is named; empty for a direct
    // connection, whatever the environment says.
    void setProxy(const QString& proxy) { m_proxy = proxy; }
    // Hosts reached without the proxy: names, domains and addresses separated by commas, "*" for all.
    void setNoProxy(const QString& hosts) { m_noProxy = hosts; }
    void setLimits(const TransferLimits& limits) { m_limits = limits; }
    // Runs on the thread of Get() whenever a connection to the server or to the proxy is made, before the
    // request goes out. It must not throw; it may call Abort().
    void setOnSessionConnected(std::function<void()> handler) { m_onSessionConnected = std::move(handler); }

    // The response body of a status below 400, after following redirects.
    QByteArray Get();
    // Callable from any thread while Get() runs, or before it: Get() then fails at once with AbortedText.
    // An aborted client stays aborted.
    void Abort();

private:
    void configure(CURL* easy, HttpExchange& exchange, curl_slist* headers) const;

    curl::MultiHandle m_multi;
    std::atomic<bool> m_aborted = false;
    QString m_url;
    QString m_proxy;
    QString m_noProxy;
    TransferLimits m_limits;
    std::function<void()> m_onSessionConnected;
};

} // namespace netupdate
