#pragma once

#include "platform/settings/Registry.h"

#include <QMap>
#include <QSet>

namespace platform {

// An in-memory registry; a root can be made read-only to play a machine-wide root without rights.
class FakeRegistry final : public Registry {
public:
    using Values = QMap<QString, QString>;

    std::unique_ptr<RegistryKey> openKey(RegistryRoot root, const QString& path, bool create) override;
    bool flush(RegistryRoot root) override { return !m_readOnly.contains(root); }

    void setReadOnly(RegistryRoot root) { m_readOnly.insert(root); }
    void set(RegistryRoot root, const QString& path, const QString& name, const QString& text);
    bool has(RegistryRoot root, const QString& path, const QString& name) const;
    QString get(RegistryRoot root, const QString& path, const QString& name) const;
    // Every value written through keys, "root|path|name" in write order.
    const QStringList& writeLog() const { return m_writeLog; }

private:
    friend class FakeRegistryKey;
    QMap<QPair<RegistryRoot, QString>, Values> m_keys;
    QSet<RegistryRoot> m_readOnly;
    QStringList m_writeLog;
};

} // namespace platform
