#pragma once

#include <QByteArray>

namespace netupdate {

// Follows the lines an FTP server sends on the control connection and keeps its last whole reply: one line
// such as "530 Login incorrect.", or every line of a reply that spans several, from "530-..." to "530 ...".
class FtpReplyReader final {
public:
    // A reply is kept up to this size; the rest of it is dropped.
    static constexpr qsizetype MaxReplyBytes = 1024;

    // Takes one line with or without its line end. False for a line that is no part of an FTP reply: outside
    // a reply of several lines, each line begins with three digits and a blank or "-".
    bool read(QByteArray line);
    // The last whole reply, its lines separated by "\n"; empty before the first.
    const QByteArray& lastReply() const { return m_lastReply; }
    // Its three-digit code, 0 before the first reply.
    int lastCode() const;
    // A code of 400 or more: the server refused.
    bool lastIsRefusal() const { return lastCode() >= 400; }

private:
    void append(const QByteArray& line);

    QByteArray m_pending;
    bool m_inMultiLine = false;
    QByteArray m_lastReply;
};

} // namespace netupdate
