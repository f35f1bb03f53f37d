/*
 * Supplies one function-local static MissingPasswordLibrary as the real PasswordLibrary service.
 */
#include "PasswordLibrary.h"

#include "Service.h"

namespace platform {

template <>
PasswordLibrary& realService<PasswordLibrary>()
{
    static MissingPasswordLibrary library;
    return library;
}

} // namespace platform
