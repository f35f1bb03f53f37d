#pragma once

#include <QString>

#include <optional>

namespace stats {

// Days since 30 December 1899 00:00 local time; the time of day is the fraction.
using DayNumber = double;

// A decimal number: blanks, optional sign, digits with at most one decimal separator, optional exponent,
// blanks. "." is always taken as the separator, and so is the regional one given.
std::optional<double> ParseDecimal(const QString& text, QChar regionalSeparator);
// The same with the separator of the user's regional settings: Qt's default locale, the system's unless the
// program chose another.
std::optional<double> ParseDecimal(const QString& text);

// A "mm/dd/yyyy" date; a year of one or two digits is taken in the current century, a missing year is
// the current one.
std::optional<DayNumber> ParseDate(const QString& text);

} // namespace stats
