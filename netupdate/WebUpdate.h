#pragma once

#include "HttpClient.h"

#include <optional>
#include <stop_token>

namespace netupdate {

class WebFetch;

// What the interactive run needs from the user interface. The dialogs provide it; the engine knows none.
class WebUpdateFront {
public:
    virtual ~WebUpdateFront() = default;
    // Shows the progress of the transfer of the statistics file until it is done, or until the person
    // closes it. The front starts the fetch once its progress is on screen and aborts it when it closes.
    virtual void ShowProgress(WebFetch& fetch) = 0;
    // Tells that the statistics were updated, with the stored UpdateMsg and UpdateUrl defaults.
    virtual void ShowAnnouncement() = 0;
};

struct WebUpdateOptions {
    std::stop_token Stop; // a stop request aborts the automatic fetch
    // Unset: the mode's own. The interactive fetch has no overall time limit, as the person watching it can
    // abort it; it keeps the connection time limit and the size limit.
    std::optional<TransferLimits> Limits;
    WebUpdateFront* Front = nullptr; // the interactive run fetches over HTTP only with it
};

// Fetches the statistics file that WebUpdateUrl names, a web address or a "C:\" local file, and applies
// it. True when the content was applied, or when the automatic run found no internet connection; false on
// any failure, and then nothing has changed. The engine shows nothing; on the interactive run it tells the
// front what happens.
bool WebUpdate(bool automatic, const WebUpdateOptions& options = {});

} // namespace netupdate
