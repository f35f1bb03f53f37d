#pragma once

#include "Registry.h"

#include <QSettings>

#include <memory>

namespace platform {

// One QSettings INI file per root; a key path is the QSettings group of the same path with "\" as "/",
// and a key exists when its group holds a value.
class IniRegistry final : public Registry {
public:
    IniRegistry(const QString& machineFile, const QString& userFile);
    // The files at the XDG locations: $XDG_CONFIG_HOME and the first entry of $XDG_CONFIG_DIRS.
    static QString userFilePath();
    static QString machineFilePath();

    std::unique_ptr<RegistryKey> openKey(RegistryRoot root, const QString& path, bool create) override;
    bool flush(RegistryRoot root) override;

private:
    QSettings& settingsFor(RegistryRoot root);

    QString m_machineFile;
    QString m_userFile;
    std::unique_ptr<QSettings> m_machine;
    std::unique_ptr<QSettings> m_user;
};

} // namespace platform
