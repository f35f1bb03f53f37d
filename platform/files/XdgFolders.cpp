/*
 * Resolves the XDG base folders from the environment and falls back to fixed defaults; absoluteOr
 * treats a value as set only when it starts with '/'.
 */
#include "XdgFolders.h"

#include <QDir>

namespace platform {

namespace {

QString absoluteOr(const QString& folder, const QString& fallBack)
{
    return folder.startsWith(QLatin1Char('/')) ? folder : fallBack;
}

} // namespace

QString xdgConfigHome()
{
    return absoluteOr(qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::homePath() + QStringLiteral("/.config"));
}

QString xdgFirstConfigDir()
{
    // An unset variable splits into a single empty entry, which fails the slash test, so the loop
    // falls through to /etc/xdg.
    const QStringList entries = qEnvironmentVariable("XDG_CONFIG_DIRS").split(QLatin1Char(':'));
    for (const QString& entry : entries) {
        if (entry.startsWith(QLatin1Char('/')))
            return entry;
    }
    return QStringLiteral("/etc/xdg");
}

QString xdgCacheHome()
{
    return absoluteOr(qEnvironmentVariable("XDG_CACHE_HOME"), QDir::homePath() + QStringLiteral("/.cache"));
}

QString xdgRuntimeDir()
{
    return absoluteOr(qEnvironmentVariable("XDG_RUNTIME_DIR"), QString());
}

} // namespace platform
