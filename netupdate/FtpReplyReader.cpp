/*
 * Strips line ends, accepts a line outside a reply only if it carries a code, and gathers a reply
 * in m_pending. Only its closing line copies it to m_lastReply, so a half-read reply never
 * replaces the last whole one.
 */
#include "FtpReplyReader.h"

#include <algorithm>

namespace netupdate {

namespace {

// Three digits and one more character.
bool hasCode(const QByteArray& line)
{
    // Requiring a fourth character makes line[3] valid for both callers below.
    return line.size() > 3 &&
           std::all_of(line.cbegin(), line.cbegin() + 3, [](char c) { return c >= '0' && c <= '9'; });
}

// "530 Last line" ends a reply; "530-First line" starts one of several lines.
bool endsReply(const QByteArray& line)
{
    return hasCode(line) && line[3] == ' ';
}

bool startsMultiLine(const QByteArray& line)
{
    return hasCode(line) && line[3] == '-';
}

} // namespace

bool FtpReplyReader::read(QByteArray line)
{
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    if (!m_inMultiLine) {
        // Inside a multi-line reply any line is taken, coded or not.
        if (!endsReply(line) && !startsMultiLine(line))
            return false;
        m_pending.clear();
        m_inMultiLine = startsMultiLine(line);
    }
    append(line);
    // Any coded line with a blank closes the reply, even if its code differs from the opening
    // line's.
    if (endsReply(line)) {
        m_inMultiLine = false;
        m_lastReply = m_pending;
    }
    return true;
}

int FtpReplyReader::lastCode() const
{
    // An empty reply gives toInt 0.
    return m_lastReply.left(3).toInt();
}

void FtpReplyReader::append(const QByteArray& line)
{
    if (!m_pending.isEmpty())
        m_pending += '\n';
    m_pending += line;
    // Cut at MaxReplyBytes after each line, so a long reply cannot grow without bound.
    m_pending.truncate(MaxReplyBytes);
}

} // namespace netupdate
