/*
 * Decides whether the machine is online by matching the names of up, running, non-loopback
 * interfaces against the interfaces that have a usable route in the kernel's IPv4 and IPv6 route
 * tables. isInternetConnected collects the interfaces with getifaddrs and reads both tables as
 * text from /proc, then passes all three to hasRoutedInterface. Because hasRoutedInterface takes
 * plain lists and text, it can be run on fixed input. realService returns one function-local
 * static instance, created on its first call.
 */
#include "LinuxNetworkConnection.h"

#include "platform/Service.h"

#include <QFile>
#include <QSet>

#include <algorithm>

#include <ifaddrs.h>
#include <net/if.h>
#include <net/route.h>

#include <memory>

namespace platform {

namespace {

struct IfAddrsDeleter {
    void operator()(ifaddrs* list) const { freeifaddrs(list); }
};

QStringList upNonLoopbackInterfaces()
{
    ifaddrs* raw = nullptr;
    // When getifaddrs fails the list is empty, so no interface can match and the result is not
    // connected.
    if (getifaddrs(&raw) != 0)
        return {};
    const std::unique_ptr<ifaddrs, IfAddrsDeleter> list(raw);
    // getifaddrs gives one entry per address, so an interface with several addresses appears
    // several times; the set keeps each name once.
    QSet<QString> names;
    for (const ifaddrs* entry = list.get(); entry != nullptr; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        if ((flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 && (flags & IFF_LOOPBACK) == 0)
            names.insert(QString::fromLocal8Bit(entry->ifa_name));
    }
    return names.values();
}

QByteArray readProcFile(const char* path)
{
    QFile file(QString::fromLatin1(path));
    // Files under /proc report size 0, so read until the end rather than by size.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

unsigned hexField(const QByteArray& field)
{
    return field.toUInt(nullptr, 16);
}

// Every up IPv6 interface gets link-local, multicast and own-address routes by itself; none of them
// leads anywhere, so only other routes count.
bool leadsSomewhere(const QByteArray& destination, unsigned flags)
{
    // /proc/net/ipv6_route writes each destination as 32 lower-case hex digits without colons, so
    // the link-local range fe80::/10 shows as a prefix from fe8 to feb.
    const bool linkLocal = destination.startsWith("fe8") || destination.startsWith("fe9") ||
                           destination.startsWith("fea") || destination.startsWith("feb");
    const bool multicast = destination.startsWith("ff");
    // A route must be up, and it must not be a reject route or a route to the machine's own
    // address.
    return (flags & RTF_UP) != 0 && (flags & (RTF_REJECT | RTF_LOCAL)) == 0 && !linkLocal && !multicast;
}

QSet<QString> routedInterfaces(const QByteArray& ipv4Routes, const QByteArray& ipv6Routes)
{
    QSet<QString> routed;
    const QList<QByteArray> ipv4Lines = ipv4Routes.split('\n');
    for (qsizetype i = 1; i < ipv4Lines.size(); ++i) { // the first line names the columns
        // simplified() collapses runs of blanks into one space, so split(' ') yields the columns.
        // Column 0 is the interface name and column 3 the hex flags.
        const QList<QByteArray> fields = ipv4Lines[i].simplified().split(' ');
        if (fields.size() > 3 && (hexField(fields[3]) & RTF_UP) != 0)
            routed.insert(QString::fromLocal8Bit(fields[0]));
    }
    for (const QByteArray& line : ipv6Routes.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // This table has no header line. Column 0 is the destination, column 8 the hex flags and
        // column 9 the device name.
        if (fields.size() > 9 && leadsSomewhere(fields[0], hexField(fields[8])))
            routed.insert(QString::fromLocal8Bit(fields[9]));
    }
    return routed;
}

} // namespace

bool LinuxNetworkConnection::isInternetConnected()
{
    return hasRoutedInterface(upNonLoopbackInterfaces(), readProcFile("/proc/net/route"),
                              readProcFile("/proc/net/ipv6_route"));
}

bool LinuxNetworkConnection::hasRoutedInterface(const QStringList& upInterfaces, const QByteArray& ipv4Routes,
                                                const QByteArray& ipv6Routes)
{
    const QSet<QString> routed = routedInterfaces(ipv4Routes, ipv6Routes);
    return std::any_of(upInterfaces.begin(), upInterfaces.end(),
                       [&routed](const QString& name) { return routed.contains(name); });
}

template <>
NetworkConnection& realService<NetworkConnection>()
{
    static LinuxNetworkConnection connection;
    return connection;
}

} // namespace platform
