/*
 * Turns the program's arguments into a CommandLine holding a mode and a parent window handle. Two
 * conventions are accepted. In slash switches such as /s or /p, only the first two characters of
 * the first argument count, and some modes need a handle in the second argument. Daemon options
 * such as --root or --window-id always give Preview. ParseWindowHandle reads handle text for both.
 * Any failure returns nullopt instead of a partial result.
 */
#include "CommandLine.h"

#include <algorithm>

namespace saverhost {

namespace {

std::optional<SaverMode> modeOfSwitch(const QString& firstArgument)
{
    // Only the first two characters are examined, in upper case, so "/s", "/S" and "/save" all
    // select Saver.
    const QString head = firstArgument.left(2).toUpper();
    if (head.size() != 2 || head[0] != QLatin1Char('/'))
        return std::nullopt;
    // An unknown letter gives nullopt, which ParseCommandLine turns into Config.
    switch (head[1].unicode()) {
    case 'A':
        return SaverMode::ChangePassword;
    case 'C':
        return SaverMode::Config;
    case 'P':
        return SaverMode::Preview;
    case 'S':
        return SaverMode::Saver;
    case 'W':
        return SaverMode::Window;
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<std::int32_t> ParseWindowHandle(const QString& text)
{
    QString digits = text;
    // Only leading spaces are skipped; a trailing space fails the digit check below.
    while (digits.startsWith(QLatin1Char(' ')))
        digits.remove(0, 1);
    bool negative = false;
    // Only one sign is taken: "-$1F" gives -31, while "--5" leaves "-5", which fails the digit
    // check.
    if (digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+'))) {
        negative = digits.startsWith(QLatin1Char('-'));
        digits.remove(0, 1);
    }
    int base = 10;
    if (digits.startsWith(QLatin1Char('$'))) {
        digits.remove(0, 1);
        base = 16;
    } else if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        digits.remove(0, 2);
        base = 16;
    }
    const auto isDigitOfBase = [base](QChar c) {
        return c.isDigit() || (base == 16 && QStringLiteral("abcdefABCDEF").contains(c));
    };
    // An empty remainder, such as "0x" or "-" alone, is rejected, as is any character outside the
    // chosen base.
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), isDigitOfBase))
        return std::nullopt;
    bool ok = false;
    // ok is false when the digits overflow a 64-bit value.
    const qlonglong magnitude = digits.toLongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    const qlonglong value = negative ? -magnitude : magnitude;
    // Values must fit a signed 32-bit handle: "0xFFFFFFFF" is 4294967295 and is rejected, while
    // "-2147483648" passes.
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

namespace {

std::optional<CommandLine> ParseDaemonCommandLine(const QStringList& arguments, const QString& daemonWindow)
{
    const QString option = arguments.first();
    // --root without daemonWindow text yields handle 0. --root with text parses that text.
    // --window-id takes the next argument, so "--window-id 0x2a" gives 42.
    std::optional<std::int32_t> window = 0;
    if (option == QLatin1String("--root") || option == QLatin1String("-root")) {
        if (!daemonWindow.isEmpty())
            window = ParseWindowHandle(daemonWindow);
    } else {
        window = arguments.size() < 2 ? std::nullopt : ParseWindowHandle(arguments[1]);
    }
    if (!window)
        return std::nullopt;
    return CommandLine{SaverMode::Preview, *window, true};
}

bool isDaemonOption(const QString& argument)
{
    static const QStringList options = {QStringLiteral("--root"), QStringLiteral("-root"),
                                        QStringLiteral("--window-id"), QStringLiteral("-window-id")};
    return options.contains(argument);
}

} // namespace

std::optional<CommandLine> ParseCommandLine(const QStringList& arguments, const QString& daemonWindow)
{
    // Only the first argument is tested for daemon options.
    if (!arguments.isEmpty() && isDaemonOption(arguments.first()))
        return ParseDaemonCommandLine(arguments, daemonWindow);
    CommandLine line;
    if (!arguments.isEmpty())
        line.mode = modeOfSwitch(arguments.first()).value_or(SaverMode::Config);
    // These two modes need a valid handle in the second argument; "/p" alone gives nullopt.
    if (line.mode == SaverMode::Preview || line.mode == SaverMode::ChangePassword) {
        if (arguments.size() < 2)
            return std::nullopt;
        const auto handle = ParseWindowHandle(arguments[1]);
        if (!handle)
            return std::nullopt;
        line.parentWindow = *handle;
    }
    return line;
}

} // namespace saverhost
