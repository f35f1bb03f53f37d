#pragma once

#include <QString>

#include <curl/curl.h>

#include <atomic>
#include <memory>
#include <optional>

// What the HTTP and FTP clients share of libcurl: handles that clean up after themselves, options that
// must not be refused, one transfer that can be aborted from another thread, and socket failures in the
// words people know.
namespace netupdate::curl {

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;

struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
using MultiHandle = std::unique_ptr<CURLM, MultiDeleter>;

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

inline const QString CantResolveText = QStringLiteral("can't resolve hostname to IP address");

void initialiseOnce();

// "The <client> client could not be set up: libcurl refused the option <name> (<reason>)".
QString refusedOptionText(const QString& client, CURLoption option, CURLcode code);

// A libcurl that lacks an option, or refuses its value, must not connect without it.
template <class Error, class Value>
void setChecked(CURL* easy, CURLoption option, Value value, const QString& client)
{
    const CURLcode result = curl_easy_setopt(easy, option, value);
    if (result != CURLE_OK)
        throw Error(refusedOptionText(client, option, result));
}

// Runs the transfer of easy inside multi until it ends, or until aborted turns true: curl_multi_wakeup()
// on multi makes that take effect at once. The easy handle leaves multi again on return; a connection the
// transfer leaves usable stays in multi's cache until multi is cleaned up.
CURLcode perform(CURLM* multi, CURL* easy, const std::atomic<bool>& aborted);

// "Connection refused (Error #10061)": the text and number the Windows socket layer gives the failure.
std::optional<QString> socketErrorText(long code);
// The socket error of a connection that the server reset or broke off while the request or the answer was
// under way, when it is one of those above.
std::optional<QString> socketFailureText(CURL* easy);
// Why a connection could not be made, from the system's error number or else curl's own text.
QString connectFailureText(CURL* easy, const char* curlText);
// A transfer that ran out of time: the socket's own time-out before a connection was made, else the text
// that says what the server failed to do.
QString timeoutText(CURL* easy, const QString& afterConnecting);

} // namespace netupdate::curl
