/*
 * Keeps one process-wide buffer of typed characters and tells when an appended character ends it
 * with HiddenWord.
 */
#include "TypedKeys.h"

namespace dialogs {

TypedKeys& TypedKeys::process()
{
    static TypedKeys keys;
    return keys;
}

bool TypedKeys::append(QStringView characters)
{
    bool completed = false;
    for (const QChar c : characters) {
        m_text += c;
        // Checked after every character, so the result stays true even if more characters of the
        // same press follow.
        completed = completed || m_text.endsWith(HiddenWord);
    }
    return completed;
}

} // namespace dialogs
