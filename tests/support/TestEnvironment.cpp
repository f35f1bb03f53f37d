/*
 * Points the process-wide XDG variables at folders inside one temporary directory for a test's
 * lifetime and puts the earlier values back afterwards. ScopedEnv does the same for a single
 * variable. The settings file paths are built from these folders.
 */
#include "TestEnvironment.h"

#include <QDir>

namespace {
// The order matches the m_saved slots that the constructor fills and the destructor restores.
const char* const kXdgNames[3] = {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_RUNTIME_DIR"};
const QString kRegistryFile = QStringLiteral("/ZorelFilmScreenSaver/registry.ini");
} // namespace

TemporaryXdg::TemporaryXdg()
{
    for (int i = 0; i < 3; ++i)
        m_saved[i] = qgetenv(kXdgNames[i]);
    QDir().mkpath(configHome());
    QDir().mkpath(configDir());
    QDir().mkpath(runtimeDir());
    // The runtime folder is made usable by its owner only, as the XDG base directory rules ask.
    QFile::setPermissions(runtimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome()));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(configDir()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir()));
}

TemporaryXdg::~TemporaryXdg()
{
    for (int i = 0; i < 3; ++i)
        qputenv(kXdgNames[i], m_saved[i]);
}

QString TemporaryXdg::userRegistryFile() const
{
    return configHome() + kRegistryFile;
}

QString TemporaryXdg::machineRegistryFile() const
{
    return configDir() + kRegistryFile;
}

QString TemporaryXdg::machineOverlayFile() const
{
    return configHome() + QStringLiteral("/ZorelFilmScreenSaver/machine.ini");
}

// m_wasSet is kept apart from m_saved because an unset variable and an empty one both read back as
// empty, and the destructor must tell them apart.
ScopedEnv::ScopedEnv(const char* name, const QByteArray& value)
    : m_name(name)
    , m_wasSet(qEnvironmentVariableIsSet(name))
    , m_saved(qgetenv(name))
{
    qputenv(name, value);
}

ScopedEnv::~ScopedEnv()
{
    if (m_wasSet)
        qputenv(m_name, m_saved);
    else
        qunsetenv(m_name);
}

QString binaryDir()
{
    return qEnvironmentVariable("ZOREL_BINARY_DIR");
}

QString sourceDir()
{
    return qEnvironmentVariable("ZOREL_SOURCE_DIR");
}
