/*
 * Turns the stored settings into a CounterModel and evaluates its two counters at a day number,
 * whose fraction is the time of day. The world counter grows exponentially at a yearly percentage
 * rate that itself drifts linearly; the film counter is a straight line through its stored count.
 * Failed conversions and out-of-range counts throw CounterError, and CounterText writes a count as
 * text.
 */
#include "CounterModel.h"

#include "SettingsStore.h"
#include "platform/Service.h"
#include "platform/system/Clock.h"

#include <QLocale>

#include <cmath>
#include <cstdio>

namespace stats {

namespace {

constexpr double kDaysPerYear = 365.25;
constexpr double kSecondsPerDay = 60.0 * 60.0 * 24.0;
constexpr qint64 kMSecsPerDay = qint64(24) * 60 * 60 * 1000;
// The day number of 1970-01-01; day 0 is 12/30/1899.
constexpr qint64 kDay1970 = 25569;
// Counters are whole 64-bit numbers; anything beyond is an overflow.
constexpr double kLargestCount = 9223372036854775807.0;

double numberOf(const QString& text)
{
    const auto number = ParseDecimal(text);
    if (!number)
        throw CounterError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return *number;
}

DayNumber dayOf(const QString& text)
{
    const auto day = ParseDate(text);
    if (!day)
        throw CounterError(QStringLiteral("'%1' is not a valid date").arg(text));
    return *day;
}

double wholeCount(double value)
{
    const double whole = std::trunc(value);
    // trunc drops the fraction toward zero, so 12.9 gives 12 and -12.9 gives -12; NaN, infinity
    // and magnitudes of 2^63 and beyond throw.
    if (!std::isfinite(whole) || std::fabs(whole) >= kLargestCount)
        throw CounterError(QStringLiteral("Invalid floating point operation"));
    return whole;
}

} // namespace

DayNumber Now()
{
    const qint64 local = platform::service<platform::Clock>().localMSecs();
    // Whole days plus the part of a day, as the day number of a date and a time of day adds up.
    const qint64 days = local / kMSecsPerDay;
    // Example: local 129600000 ms is 1 day and 43200000 ms, so the result is 25569 + 1 + 0.5 =
    // 25570.5.
    const qint64 msecsIntoDay = local % kMSecsPerDay;
    return static_cast<double>(kDay1970 + days) + msecsIntoDay / (kSecondsPerDay * 1000.0);
}

void ComputeCounterModel(CounterModel& model, const SettingsStore& store, DayNumber now,
                         const platform::TimeZoneBiases& biases)
{
    const SettingTable values = store.snapshot().SettingValues;
    model.WorldPeople = numberOf(StripCommas(values[WorldPresentPeople]));
    model.WorldDate = dayOf(values[WorldPresentDate]);
    const double rate = numberOf(values[WorldPresentRate]);
    const double decay = numberOf(values[WorldYearlyRateDecay]);
    // Rate 1.2, decay -0.01 and 730.5 days after WorldDate give 2 * -0.01 + 1.2 = 1.18.
    model.WorldRate = (now - model.WorldDate) / kDaysPerYear * decay + rate;
    const double filmPeople = numberOf(StripCommas(values[ZorelPresentPeople]));
    const DayNumber filmDate = dayOf(values[ZorelPresentDate]);
    model.FilmPerDay = numberOf(StripCommas(values[ZorelGrowthPerSecond])) * kSecondsPerDay;
    // FilmBase extrapolates back to day 0, so d * FilmPerDay + FilmBase passes through filmPeople
    // at filmDate; 2.5 per second is 216000 per day.
    model.FilmBase = filmPeople - filmDate * model.FilmPerDay;
    // All three biases count, whatever the season.
    model.TimeZoneOffset = (biases.bias + biases.standardBias + biases.daylightBias) / 60.0 / 24.0;
}

void ComputeCounterModel(CounterModel& model)
{
    ComputeCounterModel(model, SettingsStore::instance(), Now(),
                        platform::service<platform::SystemInfo>().timeZoneBiases());
}

double WorldCountAt(const CounterModel& model, DayNumber now)
{
    const double days = (now + model.TimeZoneOffset) - model.WorldDate;
    // WorldRate 1.0 over 365.25 days gives an exponent of 0.01, so the count is WorldPeople times
    // about 1.01005.
    const double exponent = days * (model.WorldRate / 100.0) / kDaysPerYear;
    return wholeCount(std::exp(exponent) * model.WorldPeople);
}

double FilmCountAt(const CounterModel& model, DayNumber now)
{
    return wholeCount((now + model.TimeZoneOffset) * model.FilmPerDay + model.FilmBase);
}

QString CounterText(double number)
{
    // Every counter value is a whole number; below 1E15 its plain digits are the general form, and this
    // runs twice every 20 ms.
    if (number == std::trunc(number) && std::fabs(number) < 1e15)
        return QString::number(static_cast<qint64>(number));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.14e", number);
    // buffer: [-]d.dddddddddddddde[+-]xx, the value rounded to 15 significant digits
    QString mantissa = QString::fromLatin1(buffer);
    const qsizetype e = mantissa.indexOf(QLatin1Char('e'));
    const int exponent = mantissa.mid(e + 1).toInt();
    mantissa.truncate(e);
    const bool negative = mantissa.startsWith(QLatin1Char('-'));
    QString digits = mantissa;
    digits.remove(QLatin1Char('-')).remove(QLatin1Char('.'));
    // Trailing zeros go but one digit stays: 1.50000000000000e+15 leaves digits "15" and exponent
    // 15.
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    const QString sign = negative ? QStringLiteral("-") : QString();
    const QString separator = QLocale().decimalPoint();
    // Exponent form from 1E15 up and below 1E-5: 1.5e15 gives "1.5E15", with the locale's decimal
    // separator.
    if (exponent >= 15 || exponent < -5) {
        const QString fraction = digits.size() > 1 ? separator + digits.mid(1) : QString();
        return sign + digits.left(1) + fraction + QLatin1Char('E') + QString::number(exponent);
    }
    // E.g. 0.00012345 has exponent -4: "0", the separator, three zeros, then 12345.
    if (exponent < 0)
        return sign + QLatin1Char('0') + separator + QString(-exponent - 1, QLatin1Char('0')) + digits;
    const qsizetype integerDigits = exponent + 1;
    // The digits fill the integer part and are padded with zeros, or else split at the separator,
    // e.g. 123.45 gives digits 12345 split after 3.
    if (digits.size() <= integerDigits)
        return sign + digits + QString(integerDigits - digits.size(), QLatin1Char('0'));
    return sign + digits.left(integerDigits) + separator + digits.mid(integerDigits);
}

} // namespace stats
