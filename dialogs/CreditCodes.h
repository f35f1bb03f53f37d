#pragma once

#include <QString>
#include <QStringView>

namespace dialogs {

// The codes typed into the About box that show its credits: "KVO", "BLAN" and "GUSK", in either letter
// case. A code counts the moment its last letter is typed, whatever came before it; the typed text then
// starts empty again.
class CreditCodes final {
public:
    // Appends the characters of one key press, a to z in upper case; true when one of them completed a code.
    bool append(QStringView characters);
    const QString& typed() const { return m_typed; }

private:
    QString m_typed;
};

} // namespace dialogs
