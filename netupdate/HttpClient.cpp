#include "HttpClient.h"

#include "WebUpdateError.h"

#include <QList>

namespace netupdate {

// What one GET collects through curl's callbacks.
struct HttpExchange {
    QByteArray body;
    qint64 maxBody = 0;
    bool tooLarge = false;
    QByteArray statusLine;
    int status = 0;
    // From the moment a request goes out until its status line arrives.
    bool awaitingStatus = false;
    char curlText[CURL_ERROR_SIZE] = {};
    const std::function<void()>* onConnected = nullptr;
    const std::atomic<bool>* aborted = nullptr;
};

namespace {

constexpr long kMaxRedirects = 10;
// For a proxy whose text names no port.
constexpr long kProxyPort = 80;
constexpr int kFirstFailureStatus = 400;

struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, HeaderListDeleter>;

size_t receiveBody(char* data, size_t size, size_t count, void* user)
{
    auto& exchange = *static_cast<HttpExchange*>(user);
    const size_t length = size * count;
    // Only the status line of a refusal counts; its page is not read.
    if (exchange.status >= kFirstFailureStatus)
        return CURL_WRITEFUNC_ERROR;
    // The announced length is checked by curl; this catches bodies that announce none.
    if (exchange.body.size() + static_cast<qint64>(length) > exchange.maxBody) {
        exchange.tooLarge = true;
        return CURL_WRITEFUNC_ERROR;
    }
    exchange.body.append(data, static_cast<qsizetype>(length));
    return length;
}

size_t receiveHeader(char* data, size_t size, size_t count, void* user)
{
    auto& exchange = *static_cast<HttpExchange*>(user);
    const QByteArray line(data, static_cast<qsizetype>(size * count));
    // After redirects, the last status line is the one that counts.
    if (line.startsWith("HTTP/")) {
        exchange.statusLine = line;
        exchange.status = line.split(' ').value(1).toInt();
        exchange.awaitingStatus = false;
    }
    return size * count;
}

int sessionConnected(void* user, char* /*remoteIp*/, char* /*localIp*/, int /*remotePort*/, int /*localPort*/)
{
    auto& exchange = *static_cast<HttpExchange*>(user);
    exchange.awaitingStatus = true;
    if (*exchange.onConnected)
        (*exchange.onConnected)();
    return exchange.aborted->load() ? CURL_PREREQFUNC_ABORT : CURL_PREREQFUNC_OK;
}

// The text after the three-digit code of "HTTP/1.0 404 Not Found".
QString reasonOf(const QByteArray& statusLine)
{
    const QList<QByteArray> parts = statusLine.trimmed().split(' ');
    return QString::fromLatin1(parts.mid(2).join(' '));
}

QString curlProxyOf(QString proxy)
{
    if (proxy.isEmpty())
        return proxy;
    const qsizetype schemeEnd = proxy.indexOf(QStringLiteral("://"));
    if (schemeEnd >= 0)
        proxy.remove(0, schemeEnd + 3);
    // Whatever scheme was written, the proxy is spoken to in plain HTTP.
    return QStringLiteral("http://") + proxy;
}

QString failureText(CURLcode code, CURL* easy, const HttpExchange& exchange)
{
    if (exchange.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        return QStringLiteral("The answer is larger than %1 bytes").arg(exchange.maxBody);
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return curl::CantResolveText;
    case CURLE_COULDNT_CONNECT:
        return curl::connectFailureText(easy, exchange.curlText);
    case CURLE_OPERATION_TIMEDOUT:
        return curl::timeoutText(easy, QStringLiteral("The server did not complete its answer in time"));
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
        if (const auto known = curl::socketFailureText(easy))
            return *known;
        break;
    case CURLE_UNSUPPORTED_PROTOCOL:
        // libcurl says the same of an address it may not fetch and of an answer without a status line.
        if (exchange.awaitingStatus)
            return QStringLiteral("The server's answer was not HTTP");
        return QStringLiteral("Only http and https addresses can be fetched");
    case CURLE_PARTIAL_FILE:
        return QStringLiteral("The connection closed before the whole answer arrived");
    case CURLE_TOO_MANY_REDIRECTS:
        return QStringLiteral("Too many redirections");
    default:
        break;
    }
    return QString::fromUtf8(exchange.curlText[0] != '\0' ? exchange.curlText : curl_easy_strerror(code));
}

template <class Value>
void setHttpOption(CURL* easy, CURLoption option, Value value)
{
    curl::setChecked<WebUpdateError>(easy, option, value, QStringLiteral("HTTP"));
}

HeaderList requestHeaders()
{
    curl_slist* list = curl_slist_append(nullptr, (QByteArray("Accept: ") + HttpClient::Accept).constData());
    // Only Host, User-Agent and Accept go out, through a proxy too.
    list = curl_slist_append(list, "Proxy-Connection:");
    return HeaderList(list);
}

} // namespace

HttpClient::HttpClient()
{
    curl::initialiseOnce();
    m_multi.reset(curl_multi_init());
    if (!m_multi)
        throw WebUpdateError(QStringLiteral("The HTTP client could not be set up"));
}

HttpClient::~HttpClient() = default;

void HttpClient::Abort()
{
    m_aborted.store(true);
    curl_multi_wakeup(m_multi.get());
}

QByteArray HttpClient::Get()
{
    const curl::EasyHandle easy(curl_easy_init());
    if (!easy)
        throw WebUpdateError(QStringLiteral("The HTTP client could not be set up"));
    HttpExchange exchange;
    exchange.maxBody = m_limits.MaxBodySize;
    exchange.onConnected = &m_onSessionConnected;
    exchange.aborted = &m_aborted;
    const HeaderList headers = requestHeaders();
    configure(easy.get(), exchange, headers.get());

    // Abort() wakes the multi handle, so an abort takes effect at once.
    const CURLcode result = curl::perform(m_multi.get(), easy.get(), m_aborted);
    if (m_aborted.load())
        throw WebUpdateError(AbortedText);
    // Whatever became of the page that came with it.
    if (exchange.status >= kFirstFailureStatus)
        throw WebUpdateError(reasonOf(exchange.statusLine));
    if (result != CURLE_OK)
        throw WebUpdateError(failureText(result, easy.get(), exchange));
    return exchange.body;
}

void HttpClient::configure(CURL* easy, HttpExchange& exchange, curl_slist* headers) const
{
    setHttpOption(easy, CURLOPT_NOSIGNAL, 1L);
    setHttpOption(easy, CURLOPT_ERRORBUFFER, exchange.curlText);
    setHttpOption(easy, CURLOPT_URL, m_url.toUtf8().constData());
    setHttpOption(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    setHttpOption(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    setHttpOption(easy, CURLOPT_FOLLOWLOCATION, 1L);
    setHttpOption(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    setHttpOption(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    setHttpOption(easy, CURLOPT_HTTPGET, 1L);
    setHttpOption(easy, CURLOPT_USERAGENT, Agent);
    setHttpOption(easy, CURLOPT_HTTPHEADER, headers);
    // An empty text also keeps curl from taking a proxy out of the environment.
    setHttpOption(easy, CURLOPT_PROXY, curlProxyOf(m_proxy).toUtf8().constData());
    setHttpOption(easy, CURLOPT_PROXYPORT, kProxyPort);
    setHttpOption(easy, CURLOPT_NOPROXY, m_noProxy.toUtf8().constData());
    setHttpOption(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_limits.ConnectTimeout.count()));
    setHttpOption(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(m_limits.Timeout.count()));
    setHttpOption(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_limits.MaxBodySize));
    setHttpOption(easy, CURLOPT_WRITEFUNCTION, receiveBody);
    setHttpOption(easy, CURLOPT_WRITEDATA, &exchange);
    setHttpOption(easy, CURLOPT_HEADERFUNCTION, receiveHeader);
    setHttpOption(easy, CURLOPT_HEADERDATA, &exchange);
    setHttpOption(easy, CURLOPT_PREREQFUNCTION, sessionConnected);
    setHttpOption(easy, CURLOPT_PREREQDATA, &exchange);
}

} // namespace netupdate
