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

} // namespace netupdate
