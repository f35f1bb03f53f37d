#include "IniRegistry.h"

#include "SameName.h"
#include "platform/Service.h"
#include "platform/files/FileLock.h"
#include "platform/files/FileReplacement.h"
#include "platform/files/OwnFolder.h"
#include "platform/files/RegularFile.h"
#include "platform/files/XdgFolders.h"

#include <QFileInfo>

#include <cstdio>
#include <functional>

namespace platform {

namespace {

const QString kFolder = QStringLiteral("ZorelFilmScreenSaver");
const QString kFile = QStringLiteral("registry.ini");
const QString kMachineOverlayFile = QStringLiteral("machine.ini");
// Ten values of 1 MiB fit; a larger file is no settings file, and reading it must not cost much memory or
// time.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;
// Settings folders are the user's own; the machine-wide one must stay readable by every user.
constexpr unsigned kUserFolderMode = 0700;
constexpr unsigned kMachineFolderMode = 0755;
// A save takes milliseconds; a lock held longer belongs to a process that hangs.
constexpr std::chrono::milliseconds kLockWait(2000);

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
        return m_registry.write(m_root, m_keyPath, {name, text, false});
    }
    bool writeStringIfAbsent(const QString& name, const QString& text) override
    {
        return m_registry.write(m_root, m_keyPath, {name, text, true});
    }

private:
    IniRegistry& m_registry;
    RegistryRoot m_root;
    QString m_keyPath;
};

void report(const QString& line)
{
    std::fprintf(stderr, "%s\n", qPrintable(line));
}

SettingsFile load(const QString& path)
{
    const QFileInfo file(path);
    const FileContent content = readRegularFile(OwnFolder(file.path()), file.fileName(), kMaxFileSize);
    if (content.state == FileContent::State::Unreadable)
        report(QStringLiteral("Cannot read %1: %2. Its settings are not used.").arg(path, content.error));
    return SettingsFile::parse(content.bytes);
}

struct FileUpdate {
    SettingsFile file; // as changed, whether written or not
    std::optional<ReplaceFailure> failure;
};

// Reads the file as it is now, changes it and writes it back when the change made a difference. A file that
// cannot be read is never replaced: what it holds would be lost. Nor is a file written that would be too
// large to be read again.
FileUpdate updateFile(const QString& path, unsigned folderMode,
                      const std::function<void(SettingsFile&)>& change)
{
    const QFileInfo fileInfo(path);
    OwnFolder folder(fileInfo.path(), folderMode);
    if (auto failure = folderFailure(folder))
        return {{}, failure};
    const FolderLock lock(folder, kLockWait);
    FileContent current = readRegularFile(folder, fileInfo.fileName(), kMaxFileSize);
    if (current.state == FileContent::State::Unreadable)
        return {{}, ReplaceFailure{current.noRights, current.error}};
    FileUpdate update{SettingsFile::parse(current.bytes), std::nullopt};
    // The parsed file keeps the only copy of the bytes.
    current.bytes.clear();
    change(update.file);
    if (!update.file.changed())
        return update;
    const QByteArray bytes = update.file.toBytes();
    if (bytes.size() > kMaxFileSize)
        update.failure =
            ReplaceFailure{false, QStringLiteral("it would be larger than %1 bytes").arg(kMaxFileSize)};
    else
        update.failure = replaceFile(folder, fileInfo.fileName(), bytes, current);
    return update;
}

// A change as it is applied to the file as it is now: a value written only if absent stays as the file has
// it.
void apply(SettingsFile& file, const QString& keyPath, const IniRegistry::Write& write)
{
    if (write.onlyIfAbsent)
        file.addValue(keyPath, write.name, write.text);
    else
        file.setValue(keyPath, write.name, write.text);
}

} // namespace

IniRegistry::IniRegistry(QString machineFile, QString machineOverlayFile, QString userFile)
    : m_machineFile(std::move(machineFile))
    , m_machineOverlayFile(std::move(machineOverlayFile))
    , m_userFile(std::move(userFile))
{}

QString IniRegistry::userFilePath()
{
    return xdgConfigHome() + QLatin1Char('/') + kFolder + QLatin1Char('/') + kFile;
}

QString IniRegistry::machineFilePath()
{
    return xdgFirstConfigDir() + QLatin1Char('/') + kFolder + QLatin1Char('/') + kFile;
}

QString IniRegistry::machineOverlayFilePath()
{
    return xdgConfigHome() + QLatin1Char('/') + kFolder + QLatin1Char('/') + kMachineOverlayFile;
}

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
    std::optional<QString> ifAbsent;
    for (auto change = state.pending.crbegin(); change != state.pending.crend(); ++change) {
        if (!sameName(change->keyPath, keyPath) || !sameName(change->write.name, name))
            continue;
        if (!change->write.onlyIfAbsent)
            return change->write.text;
        if (!ifAbsent)
            ifAbsent = change->write.text;
    }
    if (auto text = state.overlay.value(keyPath, name))
        return text;
    if (auto text = state.file.value(keyPath, name))
        return text;
    return ifAbsent;
}

bool IniRegistry::write(RegistryRoot root, const QString& keyPath, const Write& write)
{
    // A text that no settings file could hold is refused at once, not left for the save to find.
    if (!SettingsFile::canHold(keyPath, write.name) || write.text.size() > kMaxFileSize)
        return false;
    rootFor(root).pending.append({keyPath, write});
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
    // The copies read at the start go before the files are read again, so a large file is held once.
    state.file = {};
    state.overlay = {};
    const bool written = root == RegistryRoot::LocalMachine ? flushMachine(state) : flushUser(state);
    if (written)
        state.pending.clear();
    else
        state.loaded = false; // read again at the next use
    return written;
}

bool IniRegistry::flushUser(Root& user)
{
    FileUpdate update = updateFile(m_userFile, kUserFolderMode, [&user](SettingsFile& file) {
        for (const Change& change : user.pending)
            apply(file, change.keyPath, change.write);
    });
    if (update.failure) {
        report(QStringLiteral("Could not save %1: %2. The file keeps what it held.")
                   .arg(m_userFile, update.failure->text));
        return false;
    }
    user.file = std::move(update.file);
    return true;
}

bool IniRegistry::flushMachine(Root& machine)
{
    // What the base held before this flush changed it, for each change.
    std::vector<std::optional<QString>> inBase(machine.pending.size());
    FileUpdate base = updateFile(m_machineFile, kMachineFolderMode, [&](SettingsFile& file) {
        for (qsizetype i = 0; i < machine.pending.size(); ++i)
            inBase[i] = file.value(machine.pending[i].keyPath, machine.pending[i].write.name);
        for (const Change& change : machine.pending)
            apply(file, change.keyPath, change.write);
    });
    const bool baseTaken = !base.failure;
    // The user's store holds only what differs from the base, so the administrator's later changes to the
    // other values still reach this user.
    FileUpdate overlay = updateFile(m_machineOverlayFile, kUserFolderMode, [&](SettingsFile& file) {
        for (qsizetype i = 0; i < machine.pending.size(); ++i) {
            const auto& [keyPath, write] = machine.pending[i];
            if (write.onlyIfAbsent) {
                if (!baseTaken && !inBase[i])
                    file.addValue(keyPath, write.name, write.text);
            } else if (baseTaken || inBase[i] == write.text) {
                file.removeValue(keyPath, write.name);
            } else {
                file.setValue(keyPath, write.name, write.text);
            }
        }
    });
    const bool baseFailed = base.failure && !base.failure->noRights;
    if (overlay.failure && baseFailed) {
        report(QStringLiteral("Could not save %1: %2, nor %3: %4. Both files keep what they held.")
                   .arg(m_machineFile, base.failure->text, m_machineOverlayFile, overlay.failure->text));
    } else if (overlay.failure) {
        report(QStringLiteral("Could not save %1: %2. The file keeps what it held.")
                   .arg(m_machineOverlayFile, overlay.failure->text));
    } else if (baseFailed) {
        report(QStringLiteral("Could not save %1: %2. Its values are kept in %3.")
                   .arg(m_machineFile, base.failure->text, m_machineOverlayFile));
    }
    if (overlay.failure)
        return false;
    // Written or not, the base as changed reads the same as the base and the user's store together.
    machine.file = std::move(base.file);
    machine.overlay = std::move(overlay.file);
    return true;
}

template <>
Registry& realService<Registry>()
{
    static IniRegistry registry(IniRegistry::machineFilePath(), IniRegistry::machineOverlayFilePath(),
                                IniRegistry::userFilePath());
    return registry;
}

} // namespace platform
