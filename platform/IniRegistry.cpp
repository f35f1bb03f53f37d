#include "IniRegistry.h"

#include "Service.h"

#include <QDir>
#include <QStringList>

namespace platform {

namespace {

const QString kFolder = QStringLiteral("ZorelFilmScreenSaver");
const QString kFile = QStringLiteral("registry.ini");

QString groupOf(const QString& keyPath)
{
    QString group = keyPath;
    group.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return group;
}

class IniRegistryKey final : public RegistryKey {
public:
    IniRegistryKey(QSettings& settings, QString group)
        : m_settings(settings)
        , m_group(std::move(group))
    {}

    bool hasValue(const QString& name) const override { return m_settings.contains(pathOf(name)); }

    QString readString(const QString& name) const override
    {
        const QVariant value = m_settings.value(pathOf(name));
        // A hand-written "a,b" without quotes reads as a list in INI files; the text meant is the whole line.
        if (value.typeId() == QMetaType::QStringList)
            return value.toStringList().join(QLatin1Char(','));
        return value.toString();
    }

    bool writeString(const QString& name, const QString& text) override
    {
        m_settings.setValue(pathOf(name), text);
        return m_settings.status() == QSettings::NoError;
    }

private:
    QString pathOf(const QString& name) const { return m_group + QLatin1Char('/') + name; }

    QSettings& m_settings;
    QString m_group;
};

QString firstConfigDir()
{
    const QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    const QString first = dirs.section(QLatin1Char(':'), 0, 0);
    return first.isEmpty() ? QStringLiteral("/etc/xdg") : first;
}

QString userConfigDir()
{
    const QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    return home.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : home;
}

} // namespace

IniRegistry::IniRegistry(const QString& machineFile, const QString& userFile)
    : m_machineFile(machineFile)
    , m_userFile(userFile)
{}

QString IniRegistry::userFilePath()
{
    return userConfigDir() + QLatin1Char('/') + kFolder + QLatin1Char('/') + kFile;
}

QString IniRegistry::machineFilePath()
{
    return firstConfigDir() + QLatin1Char('/') + kFolder + QLatin1Char('/') + kFile;
}

QSettings& IniRegistry::settingsFor(RegistryRoot root)
{
    std::unique_ptr<QSettings>& settings = root == RegistryRoot::LocalMachine ? m_machine : m_user;
    if (!settings) {
        const QString& file = root == RegistryRoot::LocalMachine ? m_machineFile : m_userFile;
        settings = std::make_unique<QSettings>(file, QSettings::IniFormat);
    }
    return *settings;
}

std::unique_ptr<RegistryKey> IniRegistry::openKey(RegistryRoot root, const QString& path, bool create)
{
    QSettings& settings = settingsFor(root);
    const QString group = groupOf(path);
    if (create) {
        if (!settings.isWritable())
            return nullptr;
    } else {
        settings.beginGroup(group);
        const bool exists = !settings.childKeys().isEmpty();
        settings.endGroup();
        if (!exists)
            return nullptr;
    }
    return std::make_unique<IniRegistryKey>(settings, group);
}

bool IniRegistry::flush(RegistryRoot root)
{
    QSettings& settings = settingsFor(root);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

template <>
Registry& realService<Registry>()
{
    static IniRegistry registry(IniRegistry::machineFilePath(), IniRegistry::userFilePath());
    return registry;
}

} // namespace platform
