/*
 * Keeps registry keys as maps of named strings, indexed by root and path, so values set directly
 * and values written through opened keys meet in one store. Only writes made through a key are
 * logged; set() writes without logging.
 */
#include "FakeRegistry.h"

namespace platform {

class FakeRegistryKey final : public RegistryKey {
public:
    FakeRegistryKey(FakeRegistry& registry, RegistryRoot root, QString path)
        : m_registry(registry)
        , m_root(root)
        , m_path(std::move(path))
    {}

    bool hasValue(const QString& name) const override { return m_registry.has(m_root, m_path, name); }
    QString readString(const QString& name) const override { return m_registry.get(m_root, m_path, name); }
    bool writeString(const QString& name, const QString& text) override
    {
        m_registry.set(m_root, m_path, name, text);
        // Any root other than LocalMachine is logged as HKCU.
        m_registry.m_writeLog.append(
            QStringLiteral("%1|%2|%3")
                .arg(m_root == RegistryRoot::LocalMachine ? QStringLiteral("HKLM") : QStringLiteral("HKCU"),
                     m_path, name));
        return true;
    }
    bool writeStringIfAbsent(const QString& name, const QString& text) override
    {
        // An existing value is left alone and reported as success, and the write is never logged.
        return hasValue(name) || writeString(name, text);
    }

private:
    FakeRegistry& m_registry;
    RegistryRoot m_root;
    QString m_path;
};

std::unique_ptr<RegistryKey> FakeRegistry::openKey(RegistryRoot root, const QString& path, bool create)
{
    const auto key = qMakePair(root, path);
    if (create) {
        // A read-only root refuses creation, but an existing key there still opens and can be
        // written, since the check is only made here.
        if (m_readOnly.contains(root))
            return nullptr;
        // operator[] inserts an empty key, so a later open without create finds it.
        m_keys[key];
    } else if (!m_keys.contains(key)) {
        return nullptr;
    }
    return std::make_unique<FakeRegistryKey>(*this, root, path);
}

void FakeRegistry::set(RegistryRoot root, const QString& path, const QString& name, const QString& text)
{
    m_keys[qMakePair(root, path)][name] = text;
}

bool FakeRegistry::has(RegistryRoot root, const QString& path, const QString& name) const
{
    // A missing key reads as an empty map, so has() is false and get() gives an empty string.
    return m_keys.value(qMakePair(root, path)).contains(name);
}

QString FakeRegistry::get(RegistryRoot root, const QString& path, const QString& name) const
{
    return m_keys.value(qMakePair(root, path)).value(name);
}

} // namespace platform
