/*
 * Closes the held descriptor on destruction, skipping negative ones.
 */
#include "Descriptor.h"

#include <unistd.h>

namespace platform {

Descriptor::~Descriptor()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace platform
