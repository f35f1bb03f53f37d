#pragma once

#include "HttpClient.h"

#include <QByteArray>

#include <optional>
#include <stop_token>

namespace netupdate {

// What the interactive run needs from the user interface. The dialogs provide it; the engine knows none.
class WebUpdateFront {
public:
    virtual ~WebUpdateFront() = default;
    // Shows the progress while it fetches the current WebUpdateUrl; the body when the fetch completed,
    // nothing when it failed or was aborted.
    virtual std::optional<QByteArray> FetchWithProgress() = 0;
    // Tells that the statistics were updated, with the stored UpdateMsg and UpdateUrl defaults.
    virtual void ShowAnnouncement() = 0;
};

// The interactive fetch has no overall time limit, as the person watching it can abort it; it keeps the
// connection time limit and the size limit.
inline constexpr TransferLimits InteractiveLimits{
    TransferLimits{}.ConnectTimeout, std::chrono::milliseconds::zero(), TransferLimits{}.MaxBodySize};

struct WebUpdateOptions {
    std::stop_token Stop; // a stop request aborts the automatic fetch
    TransferLimits Limits;
    WebUpdateFront* Front = nullptr; // the interactive run fetches over HTTP only through it
};

// Fetches the statistics file that WebUpdateUrl names, a web address or a "C:\" local file, and applies
// it. True when the content was applied, or when the automatic run found no internet connection; false on
// any failure, and then nothing has changed. The engine shows nothing; on the interactive run the front
// does.
bool WebUpdate(bool automatic, const WebUpdateOptions& options = {});

// Sets a client up to fetch a web update's address through the system's proxy. Throws, with the text people
// see, when the system's proxy setting cannot be read.
void PrepareWebFetch(HttpClient& client, const QString& address, const TransferLimits& limits);

} // namespace netupdate
