/*
 * Holds the libcurl helpers the clients share. perform lends an easy handle to a multi handle
 * through Attachment, which adds it and removes it again on every return path, and loops
 * curl_multi_perform and curl_multi_poll, checking the abort flag each round. The text helpers
 * read the socket error number libcurl stores on the easy handle and map the known ones to the
 * Windows wording and number, falling back to the system's text or curl's own.
 */
#include "CurlSupport.h"

#include <array>
#include <cerrno>
#include <mutex>

namespace netupdate::curl {

namespace {

// Longest a poll waits with nothing happening; an abort set without a wakeup is seen within this.
constexpr int kPollMs = 1000;

// Keeps an easy handle in the multi handle for one transfer.
class Attachment final {
public:
    Attachment(CURLM* multi, CURL* easy)
        : m_multi(multi)
        , m_easy(easy)
    {
        curl_multi_add_handle(m_multi, m_easy);
    }
    ~Attachment() { curl_multi_remove_handle(m_multi, m_easy); }
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

private:
    CURLM* m_multi;
    CURL* m_easy;
};

struct SocketError {
    const char* text;
    int code;
    int number;
};

// Each entry pairs a system error value with the Windows number shown for it; lookups match on
// code only.
constexpr std::array kSocketErrors = {
    SocketError{"Connection refused", ECONNREFUSED, 10061},
    SocketError{"Connection timed out", ETIMEDOUT, 10060},
    SocketError{"Network is unreachable", ENETUNREACH, 10051},
    SocketError{"No route to host", EHOSTUNREACH, 10065},
    SocketError{"Connection reset by peer", ECONNRESET, 10054},
    SocketError{"Cannot assign requested address", EADDRNOTAVAIL, 10049},
};

long osErrorOf(CURL* easy)
{
    long code = 0;
    // code stays 0 when libcurl has no number to give.
    curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &code);
    return code;
}

} // namespace

void initialiseOnce()
{
    static std::once_flag once;
    // call_once keeps the global initialisation to a single run even when clients start on several
    // threads at once.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

QString refusedOptionText(const QString& client, CURLoption option, CURLcode code)
{
    const curl_easyoption* known = curl_easy_option_by_id(option);
    // Falls back to the option's number when this libcurl knows no name for it.
    const QString name = known ? QString::fromLatin1(known->name) : QString::number(option);
    return QStringLiteral("The %1 client could not be set up: libcurl refused the option %2 (%3)")
        .arg(client, name, QString::fromUtf8(curl_easy_strerror(code)));
}

CURLcode perform(CURLM* multi, CURL* easy, const std::atomic<bool>& aborted)
{
    const Attachment attachment(multi, easy);
    while (!aborted.load()) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK)
            return CURLE_FAILED_INIT;
        // No running transfer means it has ended and its result waits in a CURLMSG_DONE message;
        // with none found, CURLE_FAILED_INIT is returned.
        if (running == 0) {
            int queued = 0;
            while (const CURLMsg* message = curl_multi_info_read(multi, &queued)) {
                if (message->msg == CURLMSG_DONE)
                    return message->data.result;
            }
            return CURLE_FAILED_INIT;
        }
        curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr);
    }
    // Reached only when the flag was seen set before a round.
    return CURLE_ABORTED_BY_CALLBACK;
}

std::optional<QString> socketErrorText(long code)
{
    for (const SocketError& known : kSocketErrors) {
        // For example, ETIMEDOUT gives "Connection timed out (Error #10060)".
        if (known.code == code)
            return QStringLiteral("%1 (Error #%2)").arg(QLatin1String(known.text)).arg(known.number);
    }
    return std::nullopt;
}

std::optional<QString> socketFailureText(CURL* easy)
{
    return socketErrorText(osErrorOf(easy));
}

QString connectFailureText(CURL* easy, const char* curlText)
{
    // The socket table is tried first; other nonzero numbers use the system's text, and 0 uses
    // curl's text.
    const long code = osErrorOf(easy);
    if (const auto known = socketErrorText(code))
        return *known;
    // Failures such as running out of sockets, before any connection attempt.
    return QStringLiteral("can't connect: ") +
           (code != 0 ? qt_error_string(static_cast<int>(code)) : QString::fromUtf8(curlText));
}

QString timeoutText(CURL* easy, const QString& afterConnecting)
{
    curl_off_t connectedAfter = 0;
    curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connectedAfter);
    // A connect time of 0 means no connection was made; the lookup cannot miss, as ETIMEDOUT is in
    // the table.
    return connectedAfter == 0 ? *socketErrorText(ETIMEDOUT) : afterConnecting;
}

} // namespace netupdate::curl
