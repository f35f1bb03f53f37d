#pragma once

#include <QString>

#include <memory>

namespace platform {

enum class RegistryRoot { LocalMachine, CurrentUser };

// An open key: named string values.
class RegistryKey {
public:
    virtual ~RegistryKey() = default;
    virtual bool hasValue(const QString& name) const = 0;
    virtual QString readString(const QString& name) const = 0;
    virtual bool writeString(const QString& name, const QString& text) = 0;
    // Writes the text only where the value does not exist when the write takes effect: a default that one
    // process writes must not replace what another process stored meanwhile.
    virtual bool writeStringIfAbsent(const QString& name, const QString& text) = 0;
};

// A hierarchical store with a machine-wide and a per-user root, keys addressed by "A\B\C" paths.
class Registry {
public:
    virtual ~Registry() = default;
    // Null when the key cannot be opened: missing (without create) or not writable (with create).
    virtual std::unique_ptr<RegistryKey> openKey(RegistryRoot root, const QString& path, bool create) = 0;
    // Makes every write so far durable; false when a root could not be written, which the registry has then
    // reported itself.
    virtual bool flush(RegistryRoot root) = 0;
};

} // namespace platform
