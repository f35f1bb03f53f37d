#pragma once

#include "NetworkConnection.h"

#include <QByteArray>
#include <QStringList>

namespace platform {

// Connected when a non-loopback interface is up and the kernel routes something through it.
class LinuxNetworkConnection final : public NetworkConnection {
public:
    bool isInternetConnected() override;

    // upInterfaces: the names of the non-loopback interfaces that are up and running; the two route
    // tables in the text forms of /proc/net/route and /proc/net/ipv6_route.
    static bool hasRoutedInterface(const QStringList& upInterfaces, const QByteArray& ipv4Routes,
                                   const QByteArray& ipv6Routes);
};

} // namespace platform
