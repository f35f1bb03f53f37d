/*
 * Tests `SystemClock`, which turns a UTC millisecond reading from an injected source into the
 * zone's local wall-clock time, expressed as milliseconds as if that local date and time were UTC.
 * The readings step a millisecond either side of a zone's transitions, forwards and back, and then
 * jump far away, so that an offset carried over from an earlier reading would show. The cases
 * cover several zones, the fallback to Qt's local time when no zone is given, the default real
 * clock, and two threads sharing one clock.
 */
#include "platform/system/SystemClock.h"
#include "tests/support/TestEnvironment.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

using platform::SystemClock;

namespace {

// The local date and time at `utc` as the zone's own conversion gives it (Qt's local time for no zone).
qint64 localOf(const QTimeZone& zone, qint64 utc)
{
    const QDateTime local =
        zone.isValid() ? QDateTime::fromMSecsSinceEpoch(utc, zone) : QDateTime::fromMSecsSinceEpoch(utc);
    // Relabels the local date and time as UTC. For example, in a zone one hour ahead, a UTC
    // reading of 0 becomes 3,600,000.
    return QDateTime(local.date(), local.time(), QTimeZone::utc()).toMSecsSinceEpoch();
}

qint64 utcOf(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch();
}

// Readings that step over the zone's transitions of 2024 by a millisecond, forwards and back, and then jump
// far back and far ahead.
std::vector<qint64> readingsAcrossTransitions(const QTimeZone& zone)
{
    std::vector<qint64> readings;
    QDateTime after = QDateTime::fromMSecsSinceEpoch(utcOf(2024, 1, 1), QTimeZone::utc());
    // At most three transitions are walked; zones without any, such as UTC, stop at once and get
    // only the far readings.
    for (int i = 0; i < 3; ++i) {
        const QDateTime next = zone.nextTransition(after).atUtc;
        if (!next.isValid())
            break;
        const qint64 t = next.toMSecsSinceEpoch();
        // Before the transition, at it, back before it, just after it, and an hour later, so that
        // the conversion is checked going both ways across the change.
        readings.insert(readings.end(), {t - 1, t, t - 1, t + 1, t + 3'600'000});
        after = next;
    }
    // Instants far outside the transitions walked above, in both directions and at both halves of
    // a year.
    readings.insert(readings.end(),
                    {utcOf(1950, 7, 1), utcOf(2055, 7, 1), utcOf(2055, 1, 1), utcOf(2024, 1, 1)});
    return readings;
}

TEST(SystemClockTest, everyReadingIsTheZonesLocalTimeAtThatInstant)
{
    for (const char* name :
         {"America/Los_Angeles", "Europe/Berlin", "Australia/Lord_Howe", "Asia/Kolkata", "UTC"}) {
        SCOPED_TRACE(name);
        const QTimeZone zone(name);
        ASSERT_TRUE(zone.isValid());
        qint64 utc = 0;
        // The source reads `utc` by reference, so each assignment in the loop sets the instant the
        // clock sees.
        SystemClock clock(zone, [&utc] { return utc; });
        const std::vector<qint64> readings = readingsAcrossTransitions(zone);
        for (const qint64 instant : readings) {
            utc = instant;
            EXPECT_EQ(clock.localMSecs(), localOf(zone, instant)) << "at " << instant;
        }
    }
}

TEST(SystemClockTest, withoutAKnownZoneReadsQtsLocalTime)
{
    const ScopedEnv zone("TZ", "America/Los_Angeles");
    qint64 utc = 0;
    // An invalid zone makes the clock use Qt's local time, which TZ steers here.
    SystemClock clock(QTimeZone(), [&utc] { return utc; });
    for (const qint64 instant : readingsAcrossTransitions(QTimeZone("America/Los_Angeles"))) {
        utc = instant;
        EXPECT_EQ(clock.localMSecs(), localOf(QTimeZone(), instant)) << "at " << instant;
    }
}

TEST(SystemClockTest, theRealClockReadsLocalTimeNow)
{
    // A zone far from universal time, with daylight saving time.
    const ScopedEnv zone("TZ", "America/Los_Angeles");
    SystemClock clock;
    const QDateTime local = QDateTime::currentDateTime();
    const qint64 expected = QDateTime(local.date(), local.time(), QTimeZone::utc()).toMSecsSinceEpoch();
    // The two-second allowance covers the time between the two separate reads of the real clock.
    EXPECT_LE(std::abs(clock.localMSecs() - expected), 2000);
}

TEST(SystemClockTest, threadsReadingOneClockEachGetTheirOwnInstantsLocalTime)
{
    const QTimeZone zone("Europe/Berlin");
    // Each thread sees its own copy of `utc`, so the shared clock must convert the instant of the
    // thread calling it. A capture-less lambda can reach `utc` only because it has static storage
    // duration.
    static thread_local qint64 utc = 0;
    SystemClock clock(zone, [] { return utc; });
    const std::vector<qint64> readings = readingsAcrossTransitions(zone);
    // The two threads walk the readings in opposite orders for 200 rounds, so they often read on
    // opposite sides of a transition at the same moment.
    const auto read = [&](bool reversed) {
        for (int round = 0; round < 200; ++round) {
            for (std::size_t i = 0; i < readings.size(); ++i) {
                utc = readings[reversed ? readings.size() - 1 - i : i];
                if (clock.localMSecs() != localOf(zone, utc))
                    return false;
            }
        }
        return true;
    };
    // Written by each thread and read only after `join()`.
    bool firstRight = false;
    bool secondRight = false;
    std::thread first([&] { firstRight = read(false); });
    std::thread second([&] { secondRight = read(true); });
    first.join();
    second.join();
    EXPECT_TRUE(firstRight);
    EXPECT_TRUE(secondRight);
}

} // namespace
