/*
 * Supplies one function-local static RecordedSystemFlags as the real SystemFlags service.
 */
#include "SystemFlags.h"

#include "Service.h"

namespace platform {

template <>
SystemFlags& realService<SystemFlags>()
{
    static RecordedSystemFlags flags;
    return flags;
}

} // namespace platform
