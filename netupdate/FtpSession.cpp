#include "FtpSession.h"

#include "FtpReplyReader.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace netupdate {

namespace {

// What one transfer collects through curl's callbacks.
struct FtpExchange {
    QFile* file = nullptr;
    bool readFailed = false;
    bool dataStarted = false;
    bool dataSent = false;
    bool loggedIn = false;
    bool notFtp = false;
    FtpReplyReader replies;
    char curlText[CURL_ERROR_SIZE] = {};
};

// "Service not available, closing control connection", which libcurl reports as a time-out of its own.
constexpr int kServiceClosing = 421;

QString setupFailedText()
{
    return QStringLiteral("The FTP client could not be set up");
}

template <class Value>
void setFtpOption(CURL* easy, CURLoption option, Value value)
{
    curl::setChecked<FtpError>(easy, option, value, QStringLiteral("FTP"));
}

long wholeSeconds(std::chrono::milliseconds limit)
{
    return std::max(1L, static_cast<long>((limit.count() + 999) / 1000));
}

QString secondsText(std::chrono::milliseconds limit)
{
    const long seconds = wholeSeconds(limit);
    return seconds == 1 ? QStringLiteral("1 second") : QStringLiteral("%1 seconds").arg(seconds);
}

// A line break in a name or the password would end the command early and start another of the text's
// own making.
void requirePlainLine(const QString& text, const QString& what)
{
    const auto isControl = [](QChar c) { return c.category() == QChar::Other_Control; };
    if (std::any_of(text.cbegin(), text.cend(), isControl))
        throw FtpError(
            QStringLiteral("The %1 may not hold control characters such as line breaks").arg(what));
}

// Each part is encoded whole, so that it reaches the server as one CWD (or the STOR) with exactly its own
// text; dots too, so that ".." is sent rather than folded away.
QByteArray encodedPath(const QStringList& directories, const QString& fileName)
{
    QByteArray path;
    for (const QString& part : directories + QStringList{fileName})
        path += '/' + QUrl::toPercentEncoding(part, QByteArray(), QByteArrayLiteral("."));
    return path;
}

// An IPv6 address stands in brackets inside an address; people type it without them as often as with.
QByteArray urlHost(const QString& host)
{
    const QByteArray bytes = host.toUtf8();
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        return '[' + bytes + ']';
    return bytes;
}

curl::UrlHandle ftpUrl(const QString& host, int port, const QByteArray& path)
{
    curl::UrlHandle url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_SCHEME, "ftp", 0) != CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_PORT, QByteArray::number(port).constData(), 0) != CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_PATH, path.constData(), 0) != CURLUE_OK)
        throw FtpError(setupFailedText());
    if (curl_url_set(url.get(), CURLUPART_HOST, urlHost(host).constData(), 0) != CURLUE_OK)
        throw FtpError(QStringLiteral("'%1' is not a valid host name").arg(host));
    return url;
}

size_t readLocalFile(char* buffer, size_t size, size_t count, void* user)
{
    auto& exchange = *static_cast<FtpExchange*>(user);
    exchange.dataStarted = true;
    const qint64 read = exchange.file->read(buffer, static_cast<qint64>(size * count));
    if (read < 0) {
        exchange.readFailed = true;
        return CURL_READFUNC_ABORT;
    }
    exchange.dataSent = exchange.file->atEnd();
    return static_cast<size_t>(read);
}

// Every line the server sends comes here, and goes to no output. A line that is no FTP ends the transfer at
// once, where libcurl would wait for a reply it understands until the time limit.
size_t readReplyLine(char* data, size_t size, size_t count, void* user)
{
    auto& exchange = *static_cast<FtpExchange*>(user);
    const size_t length = size * count;
    if (exchange.replies.read(QByteArray(data, static_cast<qsizetype>(length))))
        return length;
    exchange.notFtp = true;
    return CURL_WRITEFUNC_ERROR;
}

// libcurl asks just before the first command after the log-in.
int markLoggedIn(void* user, char* /*remoteIp*/, char* /*localIp*/, int /*remotePort*/, int /*localPort*/)
{
    static_cast<FtpExchange*>(user)->loggedIn = true;
    return CURL_PREREQFUNC_OK;
}

curl_socket_t refuseNewConnection(void* /*user*/, curlsocktype /*purpose*/, curl_sockaddr* /*address*/)
{
    return CURL_SOCKET_BAD;
}

QString replyText(const FtpReplyReader& replies)
{
    return QString::fromUtf8(replies.lastReply());
}

QString timeoutText(CURL* easy, const FtpExchange& exchange, const FtpLimits& limits)
{
    if (exchange.replies.lastCode() == kServiceClosing)
        return replyText(exchange.replies);
    if (!exchange.loggedIn)
        return curl::timeoutText(easy, QStringLiteral("The FTP server did not complete the log-in within %1")
                                           .arg(secondsText(limits.ConnectTimeout)));
    if (exchange.dataStarted && !exchange.dataSent)
        return QStringLiteral("No data could be sent to the FTP server for %1")
            .arg(secondsText(limits.StallTimeout));
    return QStringLiteral("The FTP server did not answer within %1").arg(secondsText(limits.StallTimeout));
}

// The failures libcurl reports when a reply does not let the upload go on.
QString replyFailureText(CURLcode code, const FtpReplyReader& replies)
{
    if (replies.lastIsRefusal())
        return replyText(replies);
    switch (code) {
    case CURLE_PARTIAL_FILE:
        return QStringLiteral("The file did not arrive whole");
    case CURLE_FTP_ACCEPT_FAILED:
        return QStringLiteral("The FTP server did not connect back for the data");
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_FTP_WEIRD_PASS_REPLY:
    case CURLE_FTP_COULDNT_SET_TYPE:
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("The FTP server gave an unexpected reply: ") + replyText(replies);
    default:
        return QString::fromUtf8(curl_easy_strerror(code));
    }
}

// libcurl's error buffer is not used after the connection is made: it holds the first message of the
// transfer, which may come from a step that went well in the end.
QString failureText(CURLcode code, CURL* easy, const FtpExchange& exchange, const FtpLimits& limits)
{
    if (exchange.readFailed)
        return QStringLiteral("Cannot read file \"%1\". %2")
            .arg(exchange.file->fileName(), exchange.file->errorString());
    if (exchange.notFtp)
        return QStringLiteral("The FTP server's reply was not understood");
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return curl::CantResolveText;
    case CURLE_COULDNT_CONNECT:
        return curl::connectFailureText(easy, exchange.curlText);
    case CURLE_OPERATION_TIMEDOUT:
        return timeoutText(easy, exchange, limits);
    case CURLE_FTP_ACCEPT_TIMEOUT:
        return QStringLiteral("The FTP server did not connect back for the data within %1")
            .arg(secondsText(limits.StallTimeout));
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
        return curl::socketFailureText(easy).value_or(QStringLiteral("The FTP server closed the connection"));
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_WEIRD_PASS_REPLY:
    case CURLE_FTP_COULDNT_SET_TYPE:
    case CURLE_PARTIAL_FILE:
    case CURLE_UPLOAD_FAILED:
    case CURLE_FTP_PORT_FAILED:
    case CURLE_LOGIN_DENIED:
    case CURLE_REMOTE_DISK_FULL:
        return replyFailureText(code, exchange.replies);
    default:
        return QString::fromUtf8(curl_easy_strerror(code));
    }
}

// What every transfer of a session sets, so that the closing one finds the connection of the upload.
void configureConnection(CURL* easy, CURLU* url, const FtpUploadRequest& request, FtpExchange& exchange)
{
    setFtpOption(easy, CURLOPT_NOSIGNAL, 1L);
    setFtpOption(easy, CURLOPT_ERRORBUFFER, exchange.curlText);
    setFtpOption(easy, CURLOPT_HEADERFUNCTION, readReplyLine);
    setFtpOption(easy, CURLOPT_HEADERDATA, &exchange);
    setFtpOption(easy, CURLOPT_CURLU, url);
    setFtpOption(easy, CURLOPT_PROTOCOLS_STR, "ftp");
    setFtpOption(easy, CURLOPT_PATH_AS_IS, 1L);
    // An empty text also keeps curl from taking a proxy out of the environment.
    setFtpOption(easy, CURLOPT_PROXY, "");
    setFtpOption(easy, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_IGNORED));
    setFtpOption(easy, CURLOPT_USERNAME, request.UserID.toUtf8().constData());
    setFtpOption(easy, CURLOPT_PASSWORD, request.Password.toUtf8().constData());
}

void configureUpload(CURL* easy, const FtpLimits& limits, FtpExchange& exchange)
{
    setFtpOption(easy, CURLOPT_PREREQFUNCTION, markLoggedIn);
    setFtpOption(easy, CURLOPT_PREREQDATA, &exchange);
    setFtpOption(easy, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_MULTICWD));
    setFtpOption(easy, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_NONE));
    setFtpOption(easy, CURLOPT_FTPPORT, "-");
    setFtpOption(easy, CURLOPT_FTP_USE_EPRT, 0L);
    setFtpOption(easy, CURLOPT_UPLOAD, 1L);
    setFtpOption(easy, CURLOPT_READFUNCTION, readLocalFile);
    setFtpOption(easy, CURLOPT_READDATA, &exchange);
    setFtpOption(easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(exchange.file->size()));
    setFtpOption(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.ConnectTimeout.count()));
    setFtpOption(easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, wholeSeconds(limits.StallTimeout));
    setFtpOption(easy, CURLOPT_ACCEPTTIMEOUT_MS, static_cast<long>(limits.StallTimeout.count()));
    setFtpOption(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    setFtpOption(easy, CURLOPT_LOW_SPEED_TIME, wholeSeconds(limits.StallTimeout));
}

// A transfer that takes over the connection the upload left open, sends nothing (no file, no change of
// directory) and may not keep the connection, so that libcurl ends it with QUIT and reads the reply for
// this handle. It never makes a connection of its own. Being the handle added last, it also gives the QUIT
// limit to whatever connection libcurl still closes when the multi handle goes.
void configureQuit(CURL* easy, const FtpLimits& limits)
{
    setFtpOption(easy, CURLOPT_NOBODY, 1L);
    setFtpOption(easy, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
    setFtpOption(easy, CURLOPT_FORBID_REUSE, 1L);
    setFtpOption(easy, CURLOPT_OPENSOCKETFUNCTION, refuseNewConnection);
    setFtpOption(easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, wholeSeconds(limits.QuitTimeout));
}

} // namespace

FtpSession::FtpSession(const FtpLimits& limits)
    : m_limits(limits)
{
    curl::initialiseOnce();
    m_multi.reset(curl_multi_init());
    if (!m_multi)
        throw FtpError(setupFailedText());
}

FtpSession::~FtpSession()
{
    try {
        Close();
    } catch (const FtpError&) {
        // Nobody waits to hear how a session ended that its owner did not close.
    }
}

void FtpSession::Upload(const FtpUploadRequest& request)
{
    const int port = FtpPortNumber(request.PortText);
    requirePlainLine(request.UserID, QStringLiteral("user name"));
    requirePlainLine(request.Password, QStringLiteral("password"));
    const QStringList directories = FtpDirectoryParts(request.Directory);
    for (const QString& directory : directories)
        requirePlainLine(directory, QStringLiteral("FTP directory"));
    const QString fileName = QFileInfo(request.LocalPath).fileName();
    requirePlainLine(fileName, QStringLiteral("file name"));
    const curl::UrlHandle url = ftpUrl(request.Host, port, encodedPath(directories, fileName));

    QFile file(request.LocalPath);
    if (!file.open(QIODevice::ReadOnly))
        throw FtpError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(request.LocalPath, file.errorString()));
    const curl::EasyHandle easy(curl_easy_init());
    if (!easy)
        throw FtpError(setupFailedText());
    FtpExchange exchange;
    exchange.file = &file;
    configureConnection(easy.get(), url.get(), request, exchange);
    configureUpload(easy.get(), m_limits, exchange);

    m_contacted = Contact{request, port};
    // Only Close(), on this same thread, frees the multi handle.
    const CURLcode result = curl::perform(m_multi.get(), easy.get(), m_aborted);
    if (m_aborted.load())
        throw FtpError(AbortedText);
    if (result != CURLE_OK)
        throw FtpError(failureText(result, easy.get(), exchange, m_limits));
    m_uploaded = true;
}

void FtpSession::Close()
{
    curl::MultiHandle closing;
    {
        const std::lock_guard lock(m_multiMutex);
        closing.swap(m_multi);
    }
    // Outside the lock, so that Abort() never waits for the server.
    if (!closing || !m_contacted)
        return;
    const std::optional<QString> refusal = quit(closing.get());
    closing.reset();
    if (refusal && m_uploaded)
        throw FtpError(*refusal);
}

std::optional<QString> FtpSession::quit(CURLM* multi) const
{
    const curl::UrlHandle url = ftpUrl(m_contacted->request.Host, m_contacted->port, QByteArrayLiteral("//"));
    const curl::EasyHandle easy(curl_easy_init());
    if (!easy)
        throw FtpError(setupFailedText());
    FtpExchange exchange;
    configureConnection(easy.get(), url.get(), m_contacted->request, exchange);
    configureQuit(easy.get(), m_limits);
    // An abort does not cut the wait short: it has a limit of its own.
    const std::atomic<bool> never = false;
    curl::perform(multi, easy.get(), never);
    if (exchange.replies.lastIsRefusal())
        return replyText(exchange.replies);
    return std::nullopt;
}

void FtpSession::Abort()
{
    m_aborted.store(true);
    const std::lock_guard lock(m_multiMutex);
    if (m_multi)
        curl_multi_wakeup(m_multi.get());
}

} // namespace netupdate
