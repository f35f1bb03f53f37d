#include "netupdate/HttpClient.h"
#include "TestServers.h"
#include "netupdate/CurlSupport.h"
#include "netupdate/WebUpdateError.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QUrl>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

using netupdate::HttpClient;
using netupdate::TransferLimits;
using netupdate::WebUpdateError;
using namespace std::chrono_literals;

namespace {

const QByteArray kStats = "WorldPresentPeople=6,100,000,000\r\nUpdateMsg=Fetched\r\n";
const QString kOnlyHttp = QStringLiteral("Only http and https addresses can be fetched");
const QString kNotHttp = QStringLiteral("The server's answer was not HTTP");
const QString kTimedOut = QStringLiteral("The server did not complete its answer in time");

// Short enough to keep failing tests quick, long enough for a loaded machine to answer.
const TransferLimits kShortLimits{3s, 3s};
// For the cases that wait for a limit to pass: nothing else has to get done within it.
const TransferLimits kWaitedOutLimits{1s, 1s};

QString failureOf(HttpClient& client)
{
    try {
        client.Get();
    } catch (const WebUpdateError& error) {
        return error.text();
    }
    return QStringLiteral("(no failure)");
}

QString encoded(const QString& address)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(address));
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override { server.writeFile(QStringLiteral("stats.txt"), kStats); }

    QByteArray get(const QString& path) const
    {
        HttpClient client;
        client.setUrl(server.url(path));
        client.setLimits(kShortLimits);
        return client.Get();
    }

    TestHttpServer server;
};

TEST_F(HttpClientTest, getSendsAnHttp10RequestWithOnlyTheFixedHeaders)
{
    EXPECT_EQ(get(QStringLiteral("/files/stats.txt")), kStats);

    const QList<LoggedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].requestLine, QStringLiteral("GET /files/stats.txt HTTP/1.0"));
    EXPECT_EQ(requests[0].headerNames(),
              QStringList({QStringLiteral("Host"), QStringLiteral("User-Agent"), QStringLiteral("Accept")}));
    EXPECT_EQ(requests[0].header(QStringLiteral("Host")), QStringLiteral("127.0.0.1:%1").arg(server.port()));
    EXPECT_EQ(requests[0].header(QStringLiteral("User-Agent")), QStringLiteral("Mozilla/3.0 (compatible)"));
    EXPECT_EQ(requests[0].header(QStringLiteral("Accept")),
              QStringLiteral("image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*"));
}

TEST_F(HttpClientTest, followsRedirectsToTheFinalBody)
{
    const QString inner = QStringLiteral("/redirect?to=") + encoded(QStringLiteral("/files/stats.txt"));
    EXPECT_EQ(get(QStringLiteral("/redirect?to=") + encoded(inner)), kStats);

    const QList<LoggedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[2].path, QStringLiteral("/files/stats.txt"));
}

TEST_F(HttpClientTest, anyStatusBelow400IsSuccessWhateverTheBody)
{
    EXPECT_EQ(get(QStringLiteral("/status/203")), QByteArray("status page\r\n"));
    EXPECT_TRUE(get(QStringLiteral("/html")).startsWith("<html>"));
}

TEST_F(HttpClientTest, userAndPasswordInTheAddressAreSentAsBasicAuthorization)
{
    HttpClient client;
    client.setUrl(QStringLiteral("http://zorel:s3cret@127.0.0.1:%1/echo-auth").arg(server.port()));
    EXPECT_EQ(client.Get(), QByteArray("UpdateMsg=Basic ") + QByteArray("zorel:s3cret").toBase64() + "\r\n");
}

struct FailureCase {
    const char* name;
    QString url;
    QString expected;
    TransferLimits limits = kShortLimits;
};

TEST_F(HttpClientTest, failuresCarryTheTextPeopleSee)
{
    const QString longLabel(64, QLatin1Char('a'));
    const UnansweredPort unanswered;
    const MisbehavingFtpServer ftpServer;
    const FailureCase cases[] = {
        {"status 404", server.url(QStringLiteral("/status/404")), QStringLiteral("Not Found")},
        {"status 404 with a body over the size limit", server.url(QStringLiteral("/status/404?size=2000000")),
         QStringLiteral("Not Found")},
        {"own reason text", server.url(QStringLiteral("/status/503?reason=Come+back+later")),
         QStringLiteral("Come back later")},
        {"404 after a redirect", server.url(QStringLiteral("/redirect?to=%2Fstatus%2F404")),
         QStringLiteral("Not Found")},
        {"refused connection", QStringLiteral("http://127.0.0.1:%1/webstats.txt").arg(closedPort()),
         QStringLiteral("Connection refused (Error #10061)")},
        // glibc refuses a DNS label over 63 characters without sending a query, so nothing leaves the
        // machine.
        {"unresolvable host", QStringLiteral("http://%1.invalid/webstats.txt").arg(longLabel),
         QStringLiteral("can't resolve hostname to IP address")},
        {"connection that times out",
         QStringLiteral("http://127.0.0.1:%1/webstats.txt").arg(unanswered.port()),
         QStringLiteral("Connection timed out (Error #10060)"), kWaitedOutLimits},
        // The kernel refuses a TCP connection to the broadcast address without sending anything.
        {"network unreachable", QStringLiteral("http://255.255.255.255:%1/webstats.txt").arg(server.port()),
         QStringLiteral("Network is unreachable (Error #10051)")},
        {"connection reset by the server", server.url(QStringLiteral("/reset")),
         QStringLiteral("Connection reset by peer (Error #10054)")},
        {"file address", QStringLiteral("file:///etc/hostname"), kOnlyHttp},
        {"ftp address", QStringLiteral("ftp://127.0.0.1:%1/webstats.txt").arg(server.port()), kOnlyHttp},
        {"redirect to a file", server.url(QStringLiteral("/redirect?to=file%3A%2F%2F%2Fetc%2Fhostname")),
         kOnlyHttp},
        {"redirect to ftp",
         server.url(QStringLiteral("/redirect?to=") +
                    encoded(QStringLiteral("ftp://127.0.0.1:%1/webstats.txt").arg(server.port()))),
         kOnlyHttp},
        {"answer without a status line", server.url(QStringLiteral("/not-http/text")), kNotHttp},
        {"binary answer", server.url(QStringLiteral("/not-http/binary")), kNotHttp},
        {"FTP server", QStringLiteral("http://127.0.0.1:%1/webstats.txt").arg(ftpServer.port()), kNotHttp},
        {"redirect to an answer without a status line",
         server.url(QStringLiteral("/redirect?to=%2Fnot-http%2Ftext")), kNotHttp},
        {"endless redirects", server.url(QStringLiteral("/redirect?to=self")),
         QStringLiteral("Too many redirections")},
        {"server that never answers", server.url(QStringLiteral("/hang")), kTimedOut, kWaitedOutLimits},
        {"endless body", server.url(QStringLiteral("/endless")),
         QStringLiteral("The answer is larger than 1048576 bytes")},
        {"endless slow body", server.url(QStringLiteral("/endless?pause=0.2")), kTimedOut, kWaitedOutLimits},
        {"body shorter than announced", server.url(QStringLiteral("/short/stats.txt")),
         QStringLiteral("The connection closed before the whole answer arrived")},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        HttpClient client;
        client.setUrl(c.url);
        client.setLimits(c.limits);
        EXPECT_EQ(failureOf(client), c.expected);
    }
}

TEST(SocketErrorText, givesTheWindowsTextAndNumberOfKnownSocketErrors)
{
    const std::pair<int, const char*> cases[] = {
        {ECONNREFUSED, "Connection refused (Error #10061)"},
        {ETIMEDOUT, "Connection timed out (Error #10060)"},
        {ECONNRESET, "Connection reset by peer (Error #10054)"},
        {ENETUNREACH, "Network is unreachable (Error #10051)"},
        {EHOSTUNREACH, "No route to host (Error #10065)"},
    };
    for (const auto& [osError, text] : cases)
        EXPECT_EQ(netupdate::curl::socketErrorText(osError), QString::fromLatin1(text));
    EXPECT_EQ(netupdate::curl::socketErrorText(EMFILE), std::nullopt);
}

// Every file descriptor this process may open is taken for the lifetime of the object.
class NoFreeFileDescriptors final {
public:
    NoFreeFileDescriptors()
    {
        getrlimit(RLIMIT_NOFILE, &m_saved);
        // A low limit keeps the number of descriptors to take small.
        const auto open = static_cast<rlim_t>(QDir(QStringLiteral("/proc/self/fd")).count());
        rlimit lowered = m_saved;
        lowered.rlim_cur = std::min(m_saved.rlim_cur, open + 16);
        setrlimit(RLIMIT_NOFILE, &lowered);
        for (int taken = dup(0); taken >= 0; taken = dup(0))
            m_taken.push_back(taken);
    }
    ~NoFreeFileDescriptors()
    {
        for (const int taken : m_taken)
            close(taken);
        setrlimit(RLIMIT_NOFILE, &m_saved);
    }
    NoFreeFileDescriptors(const NoFreeFileDescriptors&) = delete;
    NoFreeFileDescriptors& operator=(const NoFreeFileDescriptors&) = delete;

private:
    rlimit m_saved{};
    std::vector<int> m_taken;
};

TEST_F(HttpClientTest, connectionThatCannotEvenStartSaysCantConnect)
{
    HttpClient client;
    client.setUrl(server.url(QStringLiteral("/files/stats.txt")));
    client.setLimits(kShortLimits);
    QString failure;
    {
        const NoFreeFileDescriptors noSocket;
        failure = failureOf(client);
    }
    EXPECT_TRUE(failure.startsWith(QStringLiteral("can't connect: "))) << failure.toStdString();
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(HttpClientTest, sessionConnectedRunsOnceTheConnectionIsMade)
{
    for (const bool reachable : {true, false}) {
        HttpClient client;
        int connections = 0;
        client.setOnSessionConnected([&connections] { ++connections; });
        client.setUrl(reachable ? server.url(QStringLiteral("/files/stats.txt"))
                                : QStringLiteral("http://127.0.0.1:%1/").arg(closedPort()));
        client.setLimits(kShortLimits);
        try {
            client.Get();
        } catch (const WebUpdateError&) {
        }
        EXPECT_EQ(connections, reachable ? 1 : 0);
    }
}

TEST_F(HttpClientTest, abortFromAnotherThreadEndsAWaitingGet)
{
    HttpClient client;
    client.setUrl(server.url(QStringLiteral("/hang")));
    // Long enough that only the abort can end the GET within the test.
    client.setLimits({20s, 20s});
    // Aborts once the server holds the request, so the abort meets a GET that waits for the answer.
    std::thread aborter([this, &client] {
        for (int poll = 0; poll < 500 && server.requests().isEmpty(); ++poll)
            std::this_thread::sleep_for(20ms);
        client.Abort();
    });

    EXPECT_EQ(failureOf(client), HttpClient::AbortedText);
    aborter.join();
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(HttpClientTest, abortFromTheConnectedHandlerStopsBeforeTheRequestIsSent)
{
    HttpClient client;
    client.setUrl(server.url(QStringLiteral("/files/stats.txt")));
    client.setOnSessionConnected([&client] { client.Abort(); });

    EXPECT_EQ(failureOf(client), HttpClient::AbortedText);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(HttpClientTest, abortBeforeTheGetFailsItWithoutConnecting)
{
    HttpClient client;
    int connections = 0;
    client.setOnSessionConnected([&connections] { ++connections; });
    client.setUrl(server.url(QStringLiteral("/files/stats.txt")));
    client.Abort();

    EXPECT_EQ(failureOf(client), HttpClient::AbortedText);
    EXPECT_EQ(connections, 0);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(HttpClientTest, proxyTextFormsAllReachTheProxy)
{
    const TinyProxy proxy;
    const QString forms[] = {
        proxy.address(),
        QStringLiteral("http://") + proxy.address(),
        QStringLiteral("http://") + proxy.address() + QStringLiteral("/"),
    };
    int round = 0;
    for (const QString& form : forms) {
        SCOPED_TRACE(form.toStdString());
        const QString path = QStringLiteral("/files/stats.txt?round=%1").arg(++round);
        HttpClient client;
        client.setProxy(form);
        client.setUrl(server.url(path));
        client.setLimits(kShortLimits);
        EXPECT_EQ(client.Get(), kStats);
        EXPECT_TRUE(proxy.relayed(server.url(path)));
    }
}

bool canListenOnLoopback(int port)
{
    const int socketFd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int on = 1;
    ::setsockopt(socketFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const bool bound = ::bind(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(socketFd);
    return bound;
}

// The test server answers a proxy's absolute request line from its own files, so it stands in for a proxy
// on port 80, which only a privileged run may listen on.
TEST(HttpClientProxyPort, aProxyTextWithoutAPortReachesPort80)
{
    if (!canListenOnLoopback(80))
        GTEST_SKIP() << "port 80 of 127.0.0.1 cannot be listened on here";
    const auto port80 = std::make_unique<TestHttpServer>(80);
    port80->writeFile(QStringLiteral("stats.txt"), kStats);
    const QString unreachable = QStringLiteral("http://127.0.0.1:1/files/stats.txt");
    HttpClient client;
    client.setProxy(QStringLiteral("127.0.0.1"));
    client.setUrl(unreachable);
    client.setLimits(kShortLimits);

    EXPECT_EQ(client.Get(), kStats);
    const QList<LoggedRequest> requests = port80->requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].requestLine, QStringLiteral("GET %1 HTTP/1.0").arg(unreachable));
}

TEST_F(HttpClientTest, emptyProxyConnectsDirectlyWhateverTheEnvironmentSays)
{
    const TinyProxy proxy;
    const QByteArray viaProxy = QByteArray("http://") + proxy.address().toLatin1();
    const ScopedEnv lower("http_proxy", viaProxy);
    const ScopedEnv upper("HTTP_PROXY", viaProxy);
    const ScopedEnv all("all_proxy", viaProxy);
    const ScopedEnv allUpper("ALL_PROXY", viaProxy);

    EXPECT_EQ(get(QStringLiteral("/files/stats.txt")), kStats);

    EXPECT_FALSE(proxy.relayed(server.url(QStringLiteral("/files/stats.txt"))));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].requestLine, QStringLiteral("GET /files/stats.txt HTTP/1.0"));
}

TEST_F(HttpClientTest, anOptionLibcurlRefusesStopsTheClientBeforeItConnects)
{
    // libcurl refuses a text this long. Left unchecked, the refusal would leave the proxy unset, and the
    // client would fetch directly, or through whatever proxy the environment names.
    HttpClient client;
    client.setProxy(QString(8'000'001, QLatin1Char('p')));
    client.setUrl(server.url(QStringLiteral("/files/stats.txt")));
    client.setLimits(kShortLimits);

    EXPECT_EQ(failureOf(client),
              QStringLiteral("The HTTP client could not be set up: libcurl refused the option "
                             "PROXY (A libcurl function was given a bad argument)"));
    EXPECT_TRUE(server.requests().isEmpty());
}

} // namespace
