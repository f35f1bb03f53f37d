/*
 * Keeps the title behind a mutex so threads may read and set it; realService hands out one shared
 * instance.
 */
#include "LinuxApplication.h"

#include "platform/Service.h"

namespace platform {

QString LinuxApplication::title() const
{
    QMutexLocker lock(&m_mutex);
    return m_title;
}

void LinuxApplication::setTitle(const QString& title)
{
    QMutexLocker lock(&m_mutex);
    m_title = title;
}

template <>
Application& realService<Application>()
{
    static LinuxApplication application;
    return application;
}

} // namespace platform
