#include "FtpSession.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace netupdate {

namespace {

// What one upload collects through curl's callbacks.
struct FtpExchange {
    QFile* file = nullptr;
    bool readFailed = false;
    QByteArray lastReply;
    char curlText[CURL_ERROR_SIZE] = {};
};

constexpr qsizetype kMaxReplyBytes = 1024;

QString setupFailedText()
{
    return QStringLiteral("The FTP client could not be set up");
}

template <class Value>
void set(CURL* easy, CURLoption option, Value value)
{
    curl::setChecked<FtpError>(easy, option, value, QStringLiteral("FTP"));
}

long wholeSeconds(std::chrono::milliseconds limit)
{
    return std::max(1L, static_cast<long>((limit.count() + 999) / 1000));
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

curl::UrlHandle uploadUrl(const QString& host, int port, const QByteArray& path)
{
    curl::UrlHandle url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_SCHEME, "ftp", 0) != CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_PORT, QByteArray::number(port).constData(), 0) != CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_PATH, path.constData(), 0) != CURLUE_OK)
        throw FtpError(setupFailedText());
    if (curl_url_set(url.get(), CURLUPART_HOST, host.toUtf8().constData(), 0) != CURLUE_OK)
        throw FtpError(QStringLiteral("'%1' is not a valid host name").arg(host));
    return url;
}

size_t readLocalFile(char* buffer, size_t size, size_t count, void* user)
{
    auto& exchange = *static_cast<FtpExchange*>(user);
    const qint64 read = exchange.file->read(buffer, static_cast<qint64>(size * count));
    if (read < 0) {
        exchange.readFailed = true;
        return CURL_READFUNC_ABORT;
    }
    return static_cast<size_t>(read);
}

// Only what the server says is kept: outgoing lines hold the password.
int recordReply(CURL* /*easy*/, curl_infotype type, char* data, size_t size, void* user)
{
    if (type != CURLINFO_HEADER_IN)
        return 0;
    const QByteArray text = QByteArray(data, static_cast<qsizetype>(size)).trimmed();
    const QByteArray line = text.mid(text.lastIndexOf('\n') + 1).trimmed();
    if (!line.isEmpty())
        static_cast<FtpExchange*>(user)->lastReply = line.left(kMaxReplyBytes);
    return 0;
}

bool isRefusal(const QByteArray& reply)
{
    return reply.startsWith('4') || reply.startsWith('5');
}

QString failureText(CURLcode code, CURL* easy, const FtpExchange& exchange)
{
    if (exchange.readFailed)
        return QStringLiteral("Cannot read file \"%1\". %2")
            .arg(exchange.file->fileName(), exchange.file->errorString());
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return curl::CantResolveText;
    case CURLE_COULDNT_CONNECT:
        return curl::connectFailureText(easy, exchange.curlText);
    case CURLE_OPERATION_TIMEDOUT:
        return curl::timeoutText(easy, QStringLiteral("The FTP server did not answer in time"));
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_ACCEPT_TIMEOUT:
        return QStringLiteral("The FTP server did not connect back for the data");
    default:
        break;
    }
    if (isRefusal(exchange.lastReply))
        return QString::fromUtf8(exchange.lastReply);
    return QString::fromUtf8(exchange.curlText[0] != '\0' ? exchange.curlText : curl_easy_strerror(code));
}

void configure(CURL* easy, CURLU* url, const FtpUploadRequest& request, const FtpLimits& limits,
               FtpExchange& exchange)
{
    set(easy, CURLOPT_NOSIGNAL, 1L);
    set(easy, CURLOPT_ERRORBUFFER, exchange.curlText);
    // The reply lines go to recordReply only, never to the standard error output.
    set(easy, CURLOPT_DEBUGFUNCTION, recordReply);
    set(easy, CURLOPT_DEBUGDATA, &exchange);
    set(easy, CURLOPT_VERBOSE, 1L);
    set(easy, CURLOPT_CURLU, url);
    set(easy, CURLOPT_PROTOCOLS_STR, "ftp");
    set(easy, CURLOPT_PATH_AS_IS, 1L);
    // An empty text also keeps curl from taking a proxy out of the environment.
    set(easy, CURLOPT_PROXY, "");
    set(easy, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_IGNORED));
    set(easy, CURLOPT_USERNAME, request.UserID.toUtf8().constData());
    set(easy, CURLOPT_PASSWORD, request.Password.toUtf8().constData());
    set(easy, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_MULTICWD));
    set(easy, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_NONE));
    set(easy, CURLOPT_FTPPORT, "-");
    set(easy, CURLOPT_FTP_USE_EPRT, 0L);
    set(easy, CURLOPT_UPLOAD, 1L);
    set(easy, CURLOPT_READFUNCTION, readLocalFile);
    set(easy, CURLOPT_READDATA, &exchange);
    set(easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(exchange.file->size()));
    set(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.ConnectTimeout.count()));
    set(easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, wholeSeconds(limits.StallTimeout));
    set(easy, CURLOPT_ACCEPTTIMEOUT_MS, static_cast<long>(limits.StallTimeout.count()));
    set(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    set(easy, CURLOPT_LOW_SPEED_TIME, wholeSeconds(limits.StallTimeout));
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
    Close();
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
    const curl::UrlHandle url = uploadUrl(request.Host, port, encodedPath(directories, fileName));

    QFile file(request.LocalPath);
    if (!file.open(QIODevice::ReadOnly))
        throw FtpError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(request.LocalPath, file.errorString()));
    const curl::EasyHandle easy(curl_easy_init());
    if (!easy)
        throw FtpError(setupFailedText());
    FtpExchange exchange;
    exchange.file = &file;
    configure(easy.get(), url.get(), request, m_limits, exchange);

    // Only Close(), on this same thread, frees the multi handle.
    const CURLcode result = curl::perform(m_multi.get(), easy.get(), m_aborted);
    if (m_aborted.load())
        throw FtpError(AbortedText);
    if (result != CURLE_OK)
        throw FtpError(failureText(result, easy.get(), exchange));
}

void FtpSession::Close()
{
    curl::MultiHandle closing;
    {
        const std::lock_guard lock(m_multiMutex);
        closing.swap(m_multi);
    }
    // Sends QUIT on the connection the multi handle's cache still holds; outside the lock, so that Abort()
    // never waits for the server.
    closing.reset();
}

void FtpSession::Abort()
{
    m_aborted.store(true);
    const std::lock_guard lock(m_multiMutex);
    if (m_multi)
        curl_multi_wakeup(m_multi.get());
}

} // namespace netupdate
