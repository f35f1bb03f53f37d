/*
 * Checks the counter model against its reference values. ComputeCounterModel turns a
 * SettingsStore's texts and the time zone biases into a CounterModel, and FilmCountAt and
 * WorldCountAt then read a count from that model for any day number. Day numbers count days from
 * 12/30/1899, so a second is one 86400th of one. The tests also pin down the number and date
 * parsing, the counter text, Now() under a fake clock, and the bias figures taken from Linux zone
 * data.
 */
#include "stats/CounterModel.h"
#include "platform/Service.h"
#include "platform/fakes/FakeClock.h"
#include "platform/system/LinuxSystemInfo.h"
#include "stats/SettingsStore.h"
#include "tests/support/TestEnvironment.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace stats;

namespace {

// A second as a fraction of a day, the unit in which DayNumber counts.
constexpr double kSecond = 1.0 / 86400.0;
// The same biases that America/New_York gives in TimeZoneBiasTest: 300 minutes, no standard bias,
// and -60 in daylight time.
const platform::TimeZoneBiases kEasternTime{300, 0, -60};

// Only for dates known to parse, since the optional from ParseDate is dereferenced without a
// check.
DayNumber dayOf(const char* date)
{
    return *ParseDate(QString::fromLatin1(date));
}

class CounterModelTest : public ::testing::Test {
protected:
    // Recomputes the fixture's model from the fixture's store, so a test that changes settings
    // sees the change in its next call.
    CounterModel computed(DayNumber now, platform::TimeZoneBiases biases = kEasternTime)
    {
        ComputeCounterModel(model, store, now, biases);
        return model;
    }

    SettingsStore store;
    CounterModel model;
};

TEST_F(CounterModelTest, builtInDefaultsAtTheirReferenceDates)
{
    // A June date falls in daylight time, so the offset is 300 - 60 = 240 minutes, which is 240 of
    // 1440, or 1/6 of a day.
    computed(dayOf("06/01/2005"));
    const double offset = model.TimeZoneOffset;
    EXPECT_DOUBLE_EQ(offset, 1.0 / 6.0);

    // The reference date shifted by the offset: the moment at which the film counter shows exactly
    // its built-in start value.
    const DayNumber filmDate = dayOf("04/01/2000") - offset;
    EXPECT_EQ(FilmCountAt(model, filmDate), 3397912668.0);
    EXPECT_EQ(CounterText(FilmCountAt(model, filmDate)), QStringLiteral("3397912668"));
    // Half a second on, to stay clear of the truncation edge.
    EXPECT_EQ(FilmCountAt(model, filmDate + 10.5 * kSecond) - FilmCountAt(model, filmDate + 9.5 * kSecond),
              25.0);
    // At 25 a second, 100.5 seconds add 2512.5, yet the count shows only 2512 more, because the
    // fraction is dropped.
    EXPECT_EQ(FilmCountAt(model, filmDate + 100.5 * kSecond), 3397912668.0 + 2512.0);

    EXPECT_EQ(WorldCountAt(model, dayOf("10/12/1999") - offset), 6000017614.0);
}

TEST_F(CounterModelTest, rateMovesWithTheDecayUntilTheNextComputation)
{
    const DayNumber worldDate = dayOf("10/12/1999");
    computed(worldDate + 365.25 * 10);
    // Ten years after the world reference date, the computed rate is the start rate less the decay
    // that the built-in setting gives over that time.
    EXPECT_NEAR(model.WorldRate, 1.28674165457186 - 0.0782195489561269, 1e-12);

    store.setSettingValue(WorldYearlyRateDecay, QStringLiteral("0"));
    // With no decay, the rate stays at its start value even 40 years on.
    computed(worldDate + 365.25 * 40);
    EXPECT_DOUBLE_EQ(model.WorldRate, 1.28674165457186);
    // One year later the world has grown by the rate, compounded continuously.
    const double start = WorldCountAt(model, worldDate - model.TimeZoneOffset);
    const double later = WorldCountAt(model, worldDate + 365.25 - model.TimeZoneOffset);
    // The rate is a percentage a year: 1.28674165457186 percent gives a factor of e to the power
    // 0.0128674165457186 over 365.25 days.
    EXPECT_NEAR(later / start, std::exp(0.0128674165457186), 1e-9);
}

TEST_F(CounterModelTest, futureReferenceDate_countersRunBelowTheStartAndReachIt)
{
    store.setSettingValue(ZorelPresentDate, QStringLiteral("01/01/2100"));
    store.setSettingValue(WorldPresentDate, QStringLiteral("01/01/2100"));
    // A year before both reference dates, so both counters are still below their start values.
    const DayNumber now = dayOf("01/01/2099");
    computed(now);
    EXPECT_LT(FilmCountAt(model, now), 3397912668.0);
    EXPECT_LT(WorldCountAt(model, now), 6000017614.0);
    // At the reference moment, the film counter has climbed to exactly its start value.
    EXPECT_EQ(FilmCountAt(model, dayOf("01/01/2100") - model.TimeZoneOffset), 3397912668.0);
}

TEST_F(CounterModelTest, parseFailureStopsAtItsStepAndKeepsTheRest)
{
    // Which setting to break, with what text, and which model fields must already be written when
    // the computation throws.
    struct Case {
        SettingIndex broken;
        const char* text;
        bool worldPeopleSet, worldRateSet, filmSet;
    };
    const Case cases[] = {
        {WorldPresentPeople, "lots", false, false, false},
        {WorldPresentDate, "13/45/1999", true, false, false},
        {WorldPresentRate, "1,28", true, false, false},
        {WorldYearlyRateDecay, "", true, false, false},
        {ZorelPresentPeople, "3.397.912.668", true, true, false},
        {ZorelPresentDate, "soon", true, true, false},
        {ZorelGrowthPerSecond, "25/s", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.broken);
        store.reset();
        store.setSettingValue(c.broken, QString::fromLatin1(c.text));
        // Every field starts at -1 so the test can tell which ones the computation wrote before it
        // threw. The order is world people, then world rate, then both film fields, and the time
        // zone offset is never reached.
        const CounterModel sentinel{-1, -1, -1, -1, -1, -1};
        model = sentinel;
        // 40000.0 is only some day number; the throw comes from the broken setting.
        EXPECT_THROW(ComputeCounterModel(model, store, 40000.0, kEasternTime), CounterError);
        EXPECT_EQ(model.WorldPeople != -1, c.worldPeopleSet);
        EXPECT_EQ(model.WorldRate != -1, c.worldRateSet);
        EXPECT_EQ(model.FilmPerDay != -1, c.filmSet);
        EXPECT_EQ(model.FilmBase != -1, c.filmSet);
        EXPECT_EQ(model.TimeZoneOffset, -1);
    }
}

TEST_F(CounterModelTest, freshModelWithABadRate_worldStandsStillAndFilmShowsZero)
{
    store.setSettingValue(WorldPresentRate, QStringLiteral("fast"));
    // The throw leaves the model as constructed: a world count fixed at its start value whatever
    // the day, and a film count of zero.
    EXPECT_THROW(computed(45000.0), CounterError);
    EXPECT_EQ(WorldCountAt(model, 45000.0), 6000017614.0);
    EXPECT_EQ(WorldCountAt(model, 46000.0), 6000017614.0);
    EXPECT_EQ(FilmCountAt(model, 45000.0), 0.0);
}

TEST_F(CounterModelTest, absurdSettingsOverflowTheCounter)
{
    // A rate of a million percent a year drives the world count past what the counter can hold by
    // the date below, and reading it then throws.
    store.setSettingValue(WorldPresentRate, QStringLiteral("1e6"));
    computed(dayOf("10/12/2010"));
    EXPECT_THROW(WorldCountAt(model, dayOf("10/12/2010")), CounterError);
}

TEST(NowTest, theClocksLocalTimeAsADayNumber)
{
    const std::pair<QDateTime, DayNumber> cases[] = {
        {QDateTime(QDate(2000, 4, 1), QTime(18, 0, 0, 36)), dayOf("04/01/2000") + 0.75 + 0.036 * kSecond},
        {QDateTime(QDate(1970, 1, 1), QTime(0, 0)), 25569.0},
        {QDateTime(QDate(1969, 12, 31), QTime(18, 0)), 25568.75},
        {QDateTime(QDate(1899, 12, 30), QTime(12, 0)), 0.5},
    };
    for (const auto& [time, day] : cases) {
        platform::FakeClock clock(time);
        // Puts the fake clock in place of the Clock service for this pass of the loop only.
        const platform::ScopedService<platform::Clock> useClock(clock);
        // Now() gives the clock's local time as a day number: midnight on 1970-01-01 is 25569, and
        // noon on 12/30/1899 is 0.5.
        EXPECT_DOUBLE_EQ(Now(), day) << time.toString(Qt::ISODateWithMs).toStdString();
    }
}

TEST(CounterTextTest, generalFormWithFifteenDigits)
{
    // A number of up to fifteen digits is written out in full. From 1e15 on it takes the E form,
    // rounded to fifteen significant digits, with no plus sign in the exponent.
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {7614, "7614"},
        {-42, "-42"},
        {6000017614, "6000017614"},
        {999999999999999, "999999999999999"},
        {1e15, "1E15"},
        {-1e15, "-1E15"},
        {1.5e15, "1.5E15"},
        {1234567890123456789.0, "1.23456789012346E18"},
        {9.2e18, "9.2E18"},
    };
    for (const auto& [number, text] : cases)
        EXPECT_EQ(CounterText(number), QString::fromLatin1(text)) << text;
}

TEST(NumberTextTest, decimalNumbers)
{
    struct Case {
        const char* text;
        QChar regional;
        std::optional<double> number;
    };
    const QChar dot = QLatin1Char('.');
    const QChar comma = QLatin1Char(',');
    // The regional separator is accepted beside the dot, never in its place. Spaces around the
    // number are allowed, while an overflow such as 1e999, hex, digit grouping or a lone dot give
    // no number.
    const Case cases[] = {
        {"1.28674165457186", dot, 1.28674165457186},
        {"  -0.5e-3  ", dot, -0.0005},
        {"+25.00", dot, 25.0},
        {".5", dot, 0.5},
        {"5.", dot, 5.0},
        {"1E3", dot, 1000.0},
        {"1,5", comma, 1.5},
        {"1.5", comma, 1.5},
        {"1,5", dot, std::nullopt},
        {"", dot, std::nullopt},
        {" ", dot, std::nullopt},
        {"abc", dot, std::nullopt},
        {"1.2.3", dot, std::nullopt},
        {"1e", dot, std::nullopt},
        {"1 000", dot, std::nullopt},
        {"--1", dot, std::nullopt},
        {".", dot, std::nullopt},
        {"1e999", dot, std::nullopt},
        {"0x10", dot, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseDecimal(QString::fromLatin1(c.text), c.regional), c.number) << c.text;
}

TEST(NumberTextTest, dates)
{
    // Dates are month/day/year, with 12/30/1899 as day 0; 12/31/1899 is day 1, so 01/01/1900 is
    // day 2.
    EXPECT_EQ(ParseDate(QStringLiteral("12/30/1899")), 0.0);
    EXPECT_EQ(ParseDate(QStringLiteral("01/01/1900")), 2.0);
    EXPECT_EQ(ParseDate(QStringLiteral("04/01/2000")), 36617.0);
    EXPECT_EQ(ParseDate(QStringLiteral("4/1/2000")), 36617.0);
    EXPECT_EQ(ParseDate(QStringLiteral("02/29/2000")), 36585.0);
    // Impossible days and months, other separators, extra fields and non-digits all give no date.
    for (const char* bad :
         {"02/30/2000", "13/01/2000", "00/10/2000", "10-12-1999", "10/12/1999/1", "soon", "", "1/2/x"})
        EXPECT_FALSE(ParseDate(QString::fromLatin1(bad))) << bad;
}

TEST(TimeZoneBiasTest, linuxZonesGiveWindowsBiases)
{
    const auto biases = [](const char* zone) {
        // Biases are minutes added to local time to reach UTC, as the signs show: New York, behind
        // UTC, gets 300, while Tokyo, nine hours ahead, gets -540.
        return platform::LinuxSystemInfo::biasesOf(QTimeZone(QByteArray(zone)), 2026);
    };
    const auto newYork = biases("America/New_York");
    EXPECT_EQ(newYork.bias, 300);
    EXPECT_EQ(newYork.standardBias, 0);
    EXPECT_EQ(newYork.daylightBias, -60);
    const auto tokyo = biases("Asia/Tokyo");
    EXPECT_EQ(tokyo.bias, -540);
    // Tokyo keeps no daylight time, so its daylight bias is 0.
    EXPECT_EQ(tokyo.daylightBias, 0);
    const auto sydney = biases("Australia/Sydney");
    EXPECT_EQ(sydney.bias, -600);
    EXPECT_EQ(sydney.daylightBias, -60);
}

} // namespace
