/*
 * Stores registry keys in INI settings files: a user file and, for the machine root, a base file
 * plus an overlay in the user's config folder. Each root is loaded on first use. Writes only queue
 * Change records in pending, and reads check pending newest first, then the overlay, then the
 * file. flush writes the queue under a folder lock by re-reading the file, applying the changes
 * and replacing it whole, and it clears pending only on success.
 */
#include "IniRegistry.h"

#include "OwnFile.h"
#include "Service.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <functional>

namespace platform {

namespace {

const QString kFolder = QStringLiteral("ZorelFilmScreenSaver");
const QString kFile = QStringLiteral("registry.ini");
const QString kMachineOverlayFile = QStringLiteral("machine.ini");
// A file above 64 MiB (67108864 bytes) is reported as unreadable rather than loaded.
constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;
// A save takes milliseconds; a lock held longer belongs to a process that hangs.
constexpr std::chrono::milliseconds kLockWait(2000);

// A handle that holds only a root and a key path. Every read and write goes through the registry,
// so the handle sees queued changes and must not outlive the registry.
class IniRegistryKey final : public RegistryKey {
public:
    IniRegistryKey(IniRegistry& registry, RegistryRoot root, QString keyPath)
        : m_registry(registry)
        , m_root(root)
        , m_keyPath(std::move(keyPath))
    {}

    bool hasValue(const QString& name) const override
    {
        return m_registry.value(m_root, m_keyPath, name).has_value();
    }
    QString readString(const QString& name) const override
    {
        return m_registry.value(m_root, m_keyPath, name).value_or(QString());
    }
    bool writeString(const QString& name, const QString& text) override
    {
        return m_registry.write(m_root, m_keyPath, name, text);
    }

private:
    IniRegistry& m_registry;
    RegistryRoot m_root;
    QString m_keyPath;
};

QString firstConfigDir()
{
    const QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    // section keeps the text before the first colon; an empty variable, or one that starts with a
    // colon, falls back to /etc/xdg.
    const QString first = dirs.section(QLatin1Char(':'), 0, 0);
    return first.isEmpty() ? QStringLiteral("/etc/xdg") : first;
}

QString userConfigDir()
{
    const QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    return home.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : home;
}

// Key paths and value names match without regard to case, so a pending change to "Foo" answers a
// read of "foo".
bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

void report(const QString& line)
{
    std::fprintf(stderr, "%s\n", qPrintable(line));
}

SettingsFile load(const QString& path)
{
    const FileContent content = readRegularFile(path, kMaxFileSize);
    if (content.state == FileContent::State::Unreadable)
        report(QStringLiteral("Cannot read %1: %2. Its settings are not used.").arg(path, content.error));
    // An unreadable file is parsed from empty bytes, so its root starts with no values instead of
    // failing.
    return SettingsFile::parse(content.bytes);
}

struct FileUpdate {
    SettingsFile before;
    SettingsFile after;
    std::optional<ReplaceFailure> failure;
};

// Reads the file as it is now, changes it and writes it back when the change made a difference. A file that
// cannot be read is never replaced: what it holds would be lost.
FileUpdate updateFile(const QString& path, const std::function<void(SettingsFile&)>& change)
{
    const FolderLock lock(QFileInfo(path).path(), kLockWait);
    const FileContent current = readRegularFile(path, kMaxFileSize);
    if (current.state == FileContent::State::Unreadable)
        return {{}, {}, ReplaceFailure{false, current.error}};
    FileUpdate update{SettingsFile::parse(current.bytes), {}, std::nullopt};
    update.after = update.before;
    change(update.after);
    const QByteArray bytes = update.after.toBytes();
    // Comparing the written forms skips the write when the changes leave the file as it was, for
    // example when a value is set to the text it already holds.
    if (bytes != update.before.toBytes())
        update.failure = replaceOwnFile(path, bytes);
    return update;
}

} // namespace

IniRegistry::IniRegistry(QString machineFile, QString machineOverlayFile, QString userFile)
    : m_machineFile(std::move(machineFile))
    , m_machineOverlayFile(std::move(machineOverlayFile))
    , m_userFile(std::move(userFile))
{}

QString IniRegistry::userFilePath()
{
    return userConfigDir() + QLatin1Char('/') + kFolder + QLatin1Char('/') + kFile;
}

QString IniRegistry::machineFilePath()
{
    return firstConfigDir() + QLatin1Char('/') + kFolder + QLatin1Char('/') + kFile;
}

QString IniRegistry::machineOverlayFilePath()
{
    return userConfigDir() + QLatin1Char('/') + kFolder + QLatin1Char('/') + kMachineOverlayFile;
}

// The machine overlay loads together with the machine file, so both are read only once, on the
// first access to that root.
IniRegistry::Root& IniRegistry::rootFor(RegistryRoot root)
{
    const bool machine = root == RegistryRoot::LocalMachine;
    Root& state = machine ? m_machine : m_user;
    if (!state.loaded) {
        state.file = load(machine ? m_machineFile : m_userFile);
        if (machine)
            state.overlay = load(m_machineOverlayFile);
        state.loaded = true;
    }
    return state;
}

std::optional<QString> IniRegistry::value(RegistryRoot root, const QString& keyPath, const QString& name)
{
    const Root& state = rootFor(root);
    // The search runs newest first, so when two queued writes target one value, the later one
    // wins.
    for (auto change = state.pending.crbegin(); change != state.pending.crend(); ++change) {
        if (sameName(change->keyPath, keyPath) && sameName(change->name, name))
            return change->text;
    }
    if (auto text = state.overlay.value(keyPath, name))
        return text;
    return state.file.value(keyPath, name);
}

bool IniRegistry::write(RegistryRoot root, const QString& keyPath, const QString& name, const QString& text)
{
    // A key path or name that SettingsFile::canHold rejects is refused at once and never queued.
    if (!SettingsFile::canHold(keyPath, name))
        return false;
    rootFor(root).pending.append({keyPath, name, text});
    return true;
}

bool IniRegistry::hasKey(RegistryRoot root, const QString& keyPath)
{
    const Root& state = rootFor(root);
    return std::any_of(state.pending.cbegin(), state.pending.cend(),
                       [&keyPath](const Change& change) { return sameName(change.keyPath, keyPath); }) ||
           state.overlay.hasKey(keyPath) || state.file.hasKey(keyPath);
}

std::unique_ptr<RegistryKey> IniRegistry::openKey(RegistryRoot root, const QString& path, bool create)
{
    if (!create && !hasKey(root, path))
        return nullptr;
    return std::make_unique<IniRegistryKey>(*this, root, path);
}

bool IniRegistry::flush(RegistryRoot root)
{
    Root& state = rootFor(root);
    if (state.pending.isEmpty())
        return true;
    const bool written = root == RegistryRoot::LocalMachine ? flushMachine(state) : flushUser(state);
    // On failure the changes stay queued, so a later flush retries them and reads still see them.
    if (written)
        state.pending.clear();
    return written;
}

bool IniRegistry::flushUser(Root& user)
{
    FileUpdate update = updateFile(m_userFile, [&user](SettingsFile& file) {
        for (const Change& change : user.pending)
            file.setValue(change.keyPath, change.name, change.text);
    });
    if (update.failure) {
        report(QStringLiteral("Could not save %1: %2. The file keeps what it held.")
                   .arg(m_userFile, update.failure->text));
        return false;
    }
    // The cached file becomes exactly what was written, including values other processes had put
    // on disk.
    user.file = std::move(update.after);
    return true;
}

bool IniRegistry::flushMachine(Root& machine)
{
    FileUpdate base = updateFile(m_machineFile, [&machine](SettingsFile& file) {
        for (const Change& change : machine.pending)
            file.setValue(change.keyPath, change.name, change.text);
    });
    const bool baseTaken = !base.failure;
    // A lack of rights on the machine-wide file is expected for an ordinary user, so it goes
    // unreported; the values then go to the overlay.
    if (base.failure && !base.failure->noRights) {
        report(QStringLiteral("Could not save %1: %2. Its values are kept in %3.")
                   .arg(m_machineFile, base.failure->text, m_machineOverlayFile));
    }
    // The user's store holds only what differs from the base, so the administrator's later changes to the
    // other values still reach this user.
    FileUpdate overlay = updateFile(m_machineOverlayFile, [&](SettingsFile& file) {
        for (const Change& change : machine.pending) {
            // When the base took the change, or already holds that text, an overlay entry would
            // only shadow it, so it is removed; otherwise the overlay carries the value.
            if (baseTaken || base.before.value(change.keyPath, change.name) == change.text)
                file.removeValue(change.keyPath, change.name);
            else
                file.setValue(change.keyPath, change.name, change.text);
        }
    });
    if (overlay.failure) {
        report(QStringLiteral("Could not save %1: %2. The file keeps what it held.")
                   .arg(m_machineOverlayFile, overlay.failure->text));
        return false;
    }
    // When the base was not written, base.before keeps the cached base as it was read, and the
    // overlay now carries the changes.
    machine.file = std::move(baseTaken ? base.after : base.before);
    machine.overlay = std::move(overlay.after);
    return true;
}

template <>
Registry& realService<Registry>()
{
    // As a static local, the registry is built on first use, with the XDG paths resolved at that
    // moment.
    static IniRegistry registry(IniRegistry::machineFilePath(), IniRegistry::machineOverlayFilePath(),
                                IniRegistry::userFilePath());
    return registry;
}

} // namespace platform
