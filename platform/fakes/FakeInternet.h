#pragma once

#include "platform/network/NetworkConnection.h"
#include "platform/network/SystemProxy.h"

#include <atomic>
#include <stdexcept>

namespace platform {

class FakeNetworkConnection final : public NetworkConnection {
public:
    bool isInternetConnected() override { return connected.load(); }

    std::atomic<bool> connected = true;
};

// Answers with a preset proxy text, or fails the way an unreadable system setting does.
class FakeSystemProxy final : public SystemProxy {
public:
    QString proxyServer() override
    {
        if (unreadable)
            throw std::runtime_error("The proxy setting is not a text");
        return text;
    }
    QString proxyBypass() override { return bypass; }

    QString text;
    QString bypass;
    bool unreadable = false;
};

} // namespace platform
