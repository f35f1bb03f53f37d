/*
 * Reads universal time from the given source and adds a cached zone offset, which findOffset()
 * looks up again only when a reading falls outside the range it holds for. The mutex keeps that
 * range and offset consistent between threads.
 */
#include "SystemClock.h"

#include "platform/Service.h"

#include <QDateTime>

#include <limits>
#include <utility>

namespace platform {

SystemClock::SystemClock()
    : SystemClock(QTimeZone::systemTimeZone(), &QDateTime::currentMSecsSinceEpoch)
{}

SystemClock::SystemClock(const QTimeZone& zone, std::function<qint64()> utcNow)
    : m_zone(zone)
    , m_utcNow(std::move(utcNow))
{}

qint64 SystemClock::localMSecs()
{
    const qint64 utc = m_utcNow();
    const std::lock_guard lock(m_mutex);
    // The clock may also have been set back.
    if (utc < m_from || utc >= m_until)
        findOffset(utc);
    return utc + m_offset;
}

void SystemClock::findOffset(qint64 utc)
{
    m_from = utc;
    if (!m_zone.isValid()) {
        // Qt's own local time, which tells no transitions: asked again at every reading.
        m_offset = QDateTime::fromMSecsSinceEpoch(utc).offsetFromUtc() * qint64(1000);
        // This range holds one millisecond, so the next different reading asks Qt again.
        m_until = utc + 1;
        return;
    }
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(utc, QTimeZone::utc());
    m_offset = m_zone.offsetFromUtc(at) * qint64(1000);
    const QDateTime next = m_zone.nextTransition(at).atUtc;
    m_until = next.isValid() ? next.toMSecsSinceEpoch() : std::numeric_limits<qint64>::max();
}

template <>
Clock& realService<Clock>()
{
    static SystemClock clock;
    return clock;
}

} // namespace platform
