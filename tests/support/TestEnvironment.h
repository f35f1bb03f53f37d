#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <ostream>

// Readable texts in test failures.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// Temporary XDG folders for the lifetime of the object; the previous values come back afterwards.
class TemporaryXdg final {
public:
    TemporaryXdg();
    ~TemporaryXdg();
    TemporaryXdg(const TemporaryXdg&) = delete;
    TemporaryXdg& operator=(const TemporaryXdg&) = delete;

    QString configHome() const { return m_dir.path() + QStringLiteral("/config"); }
    QString configDir() const { return m_dir.path() + QStringLiteral("/xdg"); }
    QString runtimeDir() const { return m_dir.path() + QStringLiteral("/run"); }
    QString userRegistryFile() const;
    QString machineRegistryFile() const;
    // The user's own store of machine-wide values.
    QString machineOverlayFile() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_saved[3];
};

// Sets an environment variable for the lifetime of the object.
class ScopedEnv final {
public:
    ScopedEnv(const char* name, const QByteArray& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    bool m_wasSet;
    QByteArray m_saved;
};

// Where the build put the program and its helpers.
QString binaryDir();
QString sourceDir();
