/*
 * Hands out one shared recorder whose calls only note their arguments.
 */
#include "SystemFlags.h"

#include "platform/Service.h"

namespace platform {

template <>
SystemFlags& realService<SystemFlags>()
{
    static RecordedSystemFlags flags;
    return flags;
}

} // namespace platform
