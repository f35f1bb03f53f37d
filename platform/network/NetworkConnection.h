#pragma once

namespace platform {

// Whether the machine reports a way to the internet.
class NetworkConnection {
public:
    virtual ~NetworkConnection() = default;
    virtual bool isInternetConnected() = 0;
};

} // namespace platform
