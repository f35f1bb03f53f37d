/*
 * Ignoring SIGXFSZ makes an oversized write fail with EFBIG instead.
 */
#include "FileSizeLimit.h"

#include <csignal>

namespace platform {

void reportFileSizeLimitAsWriteError()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace platform
