/*
 * Answers time-zone and executable questions from the system zone and /proc; standardBias is
 * always left 0.
 */
#include "LinuxSystemInfo.h"

#include "platform/Service.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QTimeZone>

#include <algorithm>

namespace platform {

TimeZoneBiases LinuxSystemInfo::timeZoneBiases()
{
    return biasesOf(QTimeZone::systemTimeZone(), QDate::currentDate().year());
}

QString LinuxSystemInfo::executablePath()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

TimeZoneBiases LinuxSystemInfo::biasesOf(const QTimeZone& zone, int year)
{
    const QDateTime january(QDate(year, 1, 1), QTime(12, 0), Qt::UTC);
    const QDateTime july(QDate(year, 7, 1), QTime(12, 0), Qt::UTC);
    TimeZoneBiases biases;
    // Biases negate offsets: a zone one hour ahead of universal time has a standardTimeOffset of
    // 3600 s, so bias is -60.
    biases.bias = -zone.standardTimeOffset(january) / 60;
    if (zone.hasDaylightTime()) {
        // The extra daylight offset of whichever half of the year observes it (southern zones too).
        const int daylightSeconds = std::max(zone.daylightTimeOffset(january), zone.daylightTimeOffset(july));
        biases.daylightBias = -daylightSeconds / 60;
    }
    return biases;
}

template <>
SystemInfo& realService<SystemInfo>()
{
    static LinuxSystemInfo info;
    return info;
}

} // namespace platform
