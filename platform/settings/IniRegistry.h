#pragma once

#include "Registry.h"
#include "SettingsFile.h"

#include <QList>

#include <memory>
#include <optional>

namespace platform {

// One settings file per root, read at the first use of the root and written back, all or nothing, by
// flush(). A key path is a "[...]" section of the file.
//
// As Windows keeps a user's machine-wide values in a store of the user's own when the user may not write
// the machine-wide keys, the machine root has a second file in the user's folder: reads take it first, and
// flush() writes there what the machine-wide file cannot take. The administrator's file stays the base.
class IniRegistry final : public Registry {
public:
    IniRegistry(QString machineFile, QString machineOverlayFile, QString userFile);
    // The files at the XDG locations: $XDG_CONFIG_HOME and the first entry of $XDG_CONFIG_DIRS.
    static QString userFilePath();
    static QString machineFilePath();
    static QString machineOverlayFilePath();

    std::unique_ptr<RegistryKey> openKey(RegistryRoot root, const QString& path, bool create) override;
    // Writes what changed since the last flush into a fresh copy of the file as it is now, so values that
    // others wrote meanwhile stay; says on standard error why a file could not be written.
    bool flush(RegistryRoot root) override;

    struct Write {
        QString name;
        QString text;
        // Only when the file has no such value at the moment of the flush.
        bool onlyIfAbsent = false;
    };
    std::optional<QString> value(RegistryRoot root, const QString& keyPath, const QString& name);
    bool write(RegistryRoot root, const QString& keyPath, const Write& write);

private:
    struct Change {
        QString keyPath;
        Write write;
    };
    struct Root {
        bool loaded = false;
        SettingsFile file;
        SettingsFile overlay; // the machine root's values in the user's own store
        QList<Change> pending;
    };

    Root& rootFor(RegistryRoot root);
    bool hasKey(RegistryRoot root, const QString& keyPath);
    bool flushUser(Root& user);
    bool flushMachine(Root& machine);

    QString m_machineFile;
    QString m_machineOverlayFile;
    QString m_userFile;
    Root m_machine;
    Root m_user;
};

} // namespace platform
