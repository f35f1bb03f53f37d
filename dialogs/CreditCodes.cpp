#include "CreditCodes.h"

#include <algorithm>
#include <array>

namespace dialogs {

namespace {

constexpr std::array<QStringView, 3> kCodes = {u"KVO", u"BLAN", u"GUSK"};

// Only a to z: other letters keep their case, as the codes are plain ASCII.
QChar upperAscii(QChar c)
{
    return c >= QLatin1Char('a') && c <= QLatin1Char('z') ? QChar(c.unicode() - 'a' + 'A') : c;
}

} // namespace

bool CreditCodes::append(QStringView characters)
{
    bool completed = false;
    for (const QChar c : characters) {
        m_typed += upperAscii(c);
        if (std::any_of(kCodes.begin(), kCodes.end(),
                        [this](QStringView code) { return m_typed.contains(code); })) {
            m_typed.clear();
            completed = true;
        }
    }
    return completed;
}

} // namespace dialogs
