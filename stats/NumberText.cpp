/*
 * Parses typed decimal numbers and month/day/year dates into doubles and day numbers. ParseDecimal
 * walks the text with scanning helpers that advance one shared position, building an ASCII copy
 * that only strtod reads; any character left over rejects the whole text. ParseDate splits on
 * slashes, reads each part with parseWholeNumber, fills a missing or short year from the current
 * date, and counts days from 30 December 1899 with QDate.
 */
#include "NumberText.h"

#include <QDate>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace stats {

namespace {

constexpr QChar kBlank = QLatin1Char(' ');

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Reads digits at pos into out; returns how many there were.
int takeDigits(const QString& text, qsizetype& pos, std::string& out)
{
    int count = 0;
    while (pos < text.size() && isAsciiDigit(text[pos])) {
        // Only '0' to '9' reach here, so narrowing the UTF-16 unit to char keeps the character.
        out += static_cast<char>(text[pos].unicode());
        ++pos;
        ++count;
    }
    return count;
}

void skipBlanks(const QString& text, qsizetype& pos)
{
    while (pos < text.size() && text[pos] == kBlank)
        ++pos;
}

std::optional<int> parseWholeNumber(const QString& part)
{
    // Only surrounding whitespace and ASCII digits pass, so signs, separators and other scripts'
    // digits are refused before toInt sees them; ok still rejects numbers beyond int range.
    const QString trimmed = part.trimmed();
    if (trimmed.isEmpty() || !std::all_of(trimmed.begin(), trimmed.end(), isAsciiDigit))
        return std::nullopt;
    bool ok = false;
    const int number = trimmed.toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

} // namespace

std::optional<double> ParseDecimal(const QString& text, QChar regionalSeparator)
{
    // Rebuilt in the C locale's form, so strtod never depends on the process locale.
    std::string plain;
    qsizetype pos = 0;
    skipBlanks(text, pos);
    if (pos < text.size() && (text[pos] == QLatin1Char('+') || text[pos] == QLatin1Char('-')))
        plain += static_cast<char>(text[pos++].unicode());
    int digits = takeDigits(text, pos, plain);
    // Either '.' or the regional separator becomes '.', so "3,5" with ',' gives 3.5; a second
    // separator is left unread and fails the end check.
    if (pos < text.size() && (text[pos] == QLatin1Char('.') || text[pos] == regionalSeparator)) {
        plain += '.';
        ++pos;
        digits += takeDigits(text, pos, plain);
    }
    // Digits on both sides count together, so ".5" and "5." pass but a lone "." or a bare sign
    // does not.
    if (digits == 0)
        return std::nullopt;
    if (pos < text.size() && (text[pos] == QLatin1Char('E') || text[pos] == QLatin1Char('e'))) {
        plain += 'e';
        ++pos;
        if (pos < text.size() && (text[pos] == QLatin1Char('+') || text[pos] == QLatin1Char('-')))
            plain += static_cast<char>(text[pos++].unicode());
        // An exponent mark needs at least one digit, so "1e" and "1e+" are refused.
        if (takeDigits(text, pos, plain) == 0)
            return std::nullopt;
    }
    skipBlanks(text, pos);
    if (pos != text.size())
        return std::nullopt;
    const double number = std::strtod(plain.c_str(), nullptr);
    // An exponent too large, such as "1e999", makes strtod return infinity, which is refused here.
    if (!std::isfinite(number))
        return std::nullopt;
    return number;
}

std::optional<double> ParseDecimal(const QString& text)
{
    return ParseDecimal(text, QLocale().decimalPoint().front());
}

std::optional<DayNumber> ParseDate(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    const auto month = parseWholeNumber(parts[0]);
    const auto day = parseWholeNumber(parts[1]);
    const int currentYear = QDate::currentDate().year();
    std::optional<int> year = currentYear;
    if (parts.size() == 3) {
        year = parseWholeNumber(parts[2]);
        // Y - Y % 100 is the first year of the current century Y, so "7" or "07" becomes that year
        // plus 7, even when that lies ahead of today.
        if (year && parts[2].trimmed().size() <= 2)
            *year += currentYear - currentYear % 100;
    }
    if (!month || !day || !year)
        return std::nullopt;
    const QDate date(*year, *month, *day);
    if (!date.isValid() || *year < 1)
        return std::nullopt;
    // Day zero is 30 December 1899, so the next day is 1 and earlier dates are negative; the
    // result is always whole.
    return static_cast<DayNumber>(QDate(1899, 12, 30).daysTo(date));
}

} // namespace stats
