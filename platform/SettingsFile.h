#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace platform {

// The text of one settings file, in UTF-8:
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
    // Removes every value of that name from the key.
    void removeValue(const QString& keyPath, const QString& name);

    static QString escaped(const QString& text);
    static QString unescaped(QStringView text);

private:
    enum class Kind { Other, Key, Value };
    struct Line {
        QByteArray raw;
        Kind kind = Kind::Other;
        QString keyPath; // of the key line, or of the key a value line belongs to
        QString name;
        QString value;
    };

    static Line valueLine(const QString& keyPath, const QString& name, const QString& text);
    static Line keyLine(const QString& keyPath);
    qsizetype indexOfValue(const QString& keyPath, const QString& name) const;
    // Where a new value of the key goes: after the last value line of the key's first section.
    std::optional<qsizetype> insertionPointOf(const QString& keyPath) const;

    QList<Line> m_lines;
    // Written back as it was read: dropping it would let a second mark take its place and change a line.
    bool m_byteOrderMark = false;
};

} // namespace platform
