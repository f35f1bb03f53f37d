/*
 * Checks the port text and splits the directory text that an upload is given.
 */
#include "FtpRequest.h"

#include <QRegularExpression>

namespace netupdate {

namespace {

constexpr qlonglong kLastPort = 65535;

} // namespace

int FtpPortNumber(const QString& text)
{
    // Anything but an optionally signed digit run, blanks around it allowed, is refused before
    // conversion.
    static const QRegularExpression wholeNumber(QStringLiteral("^\\s*[+-]?[0-9]+\\s*$"));
    if (!wholeNumber.match(text).hasMatch())
        throw FtpError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    bool fits = false;
    const qlonglong number = text.trimmed().toLongLong(&fits);
    // fits turns false when the digits overflow qlonglong; "0", "-5" and "65536" fail the range.
    if (!fits || number < 1 || number > kLastPort)
        throw FtpError(
            QStringLiteral("'%1' is not a port number from 1 to %2").arg(text, QString::number(kLastPort)));
    return static_cast<int>(number);
}

QStringList FtpDirectoryParts(const QString& directory)
{
    // "/a//b/" gives "a" and "b"; an empty text gives an empty list.
    return directory.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

} // namespace netupdate
