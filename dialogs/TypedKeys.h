#pragma once

#include <QString>
#include <QStringView>

namespace dialogs {

// Every character the settings dialog has received, in order. The process keeps one buffer for all its
// dialogs, so the hidden word counts across them; a character typed inside the word, a Backspace or an
// upper-case letter too, breaks it, since nothing is ever taken back out.
class TypedKeys final {
public:
    static constexpr QStringView HiddenWord = u"reroridiz";

    // The buffer the settings dialogs of this process share.
    static TypedKeys& process();

    // Appends the characters of one key press; true when one of them completed the hidden word.
    bool append(QStringView characters);
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

} // namespace dialogs
