/*
 * Reads one registry value as trimmed text and converts it to the default's type; an invalid
 * default comes back as it is.
 */
#include "RegistryValue.h"

#include "platform/Service.h"

namespace saverhost {

QVariant ReadRegistryValue(platform::RegistryRoot root, const QString& keyPath, const QString& name,
                           const QVariant& defaultValue)
{
    const auto key = platform::service<platform::Registry>().openKey(root, keyPath, false);
    if (!key || !key->hasValue(name) || !defaultValue.isValid())
        return defaultValue;
    // E.g. " 1 " with default 0 gives int 1, while "yes" fails to convert and gives 0.
    QVariant value(key->readString(name).trimmed());
    if (!value.convert(defaultValue.metaType()))
        return defaultValue;
    return value;
}

} // namespace saverhost
