#include "netupdate/InternetUtils.h"
#include "platform/network/LinuxNetworkConnection.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using netupdate::GetSystemHttpProxy;
using netupdate::HttpProxyOf;
using platform::LinuxNetworkConnection;

namespace {

struct ProxyCase {
    const char* proxyServer;
    const char* expected;
};

TEST(HttpProxyOf, followsTheProxyServerForms)
{
    const ProxyCase cases[] = {
        {"", ""},
        {"proxy.example:8080", "proxy.example:8080"},
        {"http://proxy.example:3128/", "http://proxy.example:3128/"},
        {"ftp=ftp.example:21;http=web.example:8080;https=secure.example:443", "web.example:8080"},
        {"HTTP=web.example:81;http=second.example:82", "web.example:81"},
        {"https=secure.example:443;http=web.example:80=x", "web.example:80=x"},
        {"ftp=ftp.example:21", ""},
        {"http=web.example:8080", "web.example:8080"},
        {"proxy.example:8080;", ""},
        {"https=secure.example:443;ftp=ftp.example:21", ""},
        {" http=spaced.example", ""},
    };
    for (const ProxyCase& c : cases)
        EXPECT_EQ(HttpProxyOf(QString::fromLatin1(c.proxyServer)), QString::fromLatin1(c.expected))
            << c.proxyServer;
}

TEST(GetSystemHttpProxy, readsHttpProxyBeforeItsUpperCaseSpelling)
{
    {
        const ScopedEnv lower("http_proxy", "lower.example:3128");
        const ScopedEnv upper("HTTP_PROXY", "upper.example:3128");
        EXPECT_EQ(GetSystemHttpProxy(), QStringLiteral("lower.example:3128"));
    }
    {
        const ScopedEnv lower("http_proxy", "");
        const ScopedEnv upper("HTTP_PROXY", "upper.example:3128");
        EXPECT_EQ(GetSystemHttpProxy(), QStringLiteral("upper.example:3128"));
    }
    // The environment variable is read as the one-entry form, so a trailing ";" means no proxy.
    const ScopedEnv lower("http_proxy", "lower.example:3128;");
    EXPECT_EQ(GetSystemHttpProxy(), QString());
}

// Route tables as the kernel shows them, taken from a machine with one Ethernet interface.
const QByteArray kIpv4Header =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
const QByteArray kIpv4Routes = kIpv4Header + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
                                             "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
const QByteArray kIpv6Automatic =
    "fe800000000000000000000000000000 40 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 00000100 00000002 00000000 00000001     eth0\n"
    "fe8000000000000000fc00fffe000001 80 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 00000000 00000002 00000000 80200001     eth0\n"
    "ff000000000000000000000000000000 08 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 00000100 00000003 00000000 00000001     eth0\n"
    "00000000000000000000000000000001 80 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 00000000 00000002 00000000 80200001       lo\n"
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n";
const QByteArray kIpv6Default =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "fd000000000000000000000000000001 00000400 00000002 00000000 00000003     eth0\n";

struct RouteCase {
    const char* name;
    QStringList upInterfaces;
    QByteArray ipv4;
    QByteArray ipv6;
    bool connected;
};

TEST(LinuxNetworkConnection, connectedWhenAnUpInterfaceCarriesARoute)
{
    const QStringList eth0 = {QStringLiteral("eth0")};
    const RouteCase cases[] = {
        {"IPv4 routes", eth0, kIpv4Routes, kIpv6Automatic, true},
        {"IPv6 default route only", eth0, kIpv4Header, kIpv6Automatic + kIpv6Default, true},
        {"no interface up", {}, kIpv4Routes, kIpv6Automatic + kIpv6Default, false},
        {"routes through another interface", {QStringLiteral("wlan0")}, kIpv4Routes, kIpv6Default, false},
        {"only the routes every IPv6 interface gets", eth0, kIpv4Header, kIpv6Automatic, false},
        {"nothing readable", eth0, {}, {}, false},
    };
    for (const RouteCase& c : cases)
        EXPECT_EQ(LinuxNetworkConnection::hasRoutedInterface(c.upInterfaces, c.ipv4, c.ipv6), c.connected)
            << c.name;
}

} // namespace
