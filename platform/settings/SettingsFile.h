#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace platform {

// The text of one settings file:
//
//     # a comment
//     [Software\ZorelFilmScreenSaver\Values]
//     ScreenSaverMsg=Hello; world
//
// A "[...]" line starts a key; a "name=value" line holds one value of it. Key paths and names match in any
// letter case. A value is the exact text after the first "=", blanks (spaces, tabs) around it trimmed, with
// backslash escapes for what a line cannot hold: \\ \n \r \t, \s for a space at either end, \xHH for other
// control characters and \uHHHH for a lone UTF-16 surrogate; any other backslash stands for itself. Comment
// lines ("#" or ";" first), blank lines and lines that mean nothing are ignored and kept as they are.
//
// CR, LF and CR LF each end a line. The program writes UTF-8; a name or value that is not valid UTF-8 (a
// hand edit in Latin-1) is read as Windows-1252. The file is kept as its bytes and a record of 16 bytes for
// each key or value line, so a large file takes little more memory than its size; it must stay below 4 GiB.
class SettingsFile final {
public:
    static SettingsFile parse(const QByteArray& content);
    QByteArray toBytes() const;

    bool hasKey(const QString& keyPath) const;
    // The first value of that name in the key; empty when there is none.
    std::optional<QString> value(const QString& keyPath, const QString& name) const;

    // False when the format cannot hold the key path or the name (a line break, "=" in a name, blanks at
    // either end, a name that would read as a comment or a key).
    static bool canHold(const QString& keyPath, const QString& name);
    // Replaces the first value of that name, or adds it at the end of the key, which is added when missing.
    // Does nothing for what canHold() refuses.
    void setValue(const QString& keyPath, const QString& name, const QString& text);
    // The same where the key holds no value of that name; nothing otherwise.
    void addValue(const QString& keyPath, const QString& name, const QString& text);
    // Removes every value of that name from the key.
    void removeValue(const QString& keyPath, const QString& name);
    // Whether a change since parse() made the bytes differ.
    bool changed() const { return m_changed; }

    static QString escaped(const QString& text);
    static QString unescaped(QStringView text);

private:
    enum class Kind : quint8 { Other, Key, Value };
    // One key or value line, or a run of lines that mean nothing here: a stretch of m_bytes, line ends
    // included.
    struct Line {
        quint32 begin = 0;
        quint32 size = 0;
        quint32 nameHash = 0; // of the folded key path or value name; rules out most lines at once
        Kind kind = Kind::Other;
    };
    // Where a value of a key is, or would go.
    struct Place {
        std::optional<qsizetype> value; // the first line holding it
        std::optional<qsizetype> end;   // after the last value line of the key's first section
    };
    // A key path or name to look for.
    struct Wanted {
        explicit Wanted(const QString& wanted);
        QString name;
        quint32 hash;
    };

    QByteArrayView bytesOf(const Line& line) const;
    QByteArrayView nameBytesOf(const Line& line) const;
    bool isNamed(const Line& line, const Wanted& wanted) const;
    Place placeOf(const QString& keyPath, const QString& name) const;
    void put(const Place& place, const QString& keyPath, const QString& name, const QString& text);
    bool endsWithBlankLine() const;
    Line appended(Kind kind, const QByteArray& bytes, quint32 nameHash);

    QByteArray m_bytes; // the file as read, then the lines written since
    std::vector<Line> m_lines;
    // Written back as it was read: dropping it would let a second mark take its place and change a line.
    bool m_byteOrderMark = false;
    bool m_changed = false;
};

} // namespace platform
