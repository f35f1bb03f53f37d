/*
 * Hands out the one library object, whose calls all report it missing.
 */
#include "PasswordLibrary.h"

#include "platform/Service.h"

namespace platform {

template <>
PasswordLibrary& realService<PasswordLibrary>()
{
    static MissingPasswordLibrary library;
    return library;
}

} // namespace platform
