#pragma once

#include "platform/settings/Registry.h"

#include <QVariant>

namespace saverhost {

// One value read with the type of the default; a missing key or value, or a text that does not convert,
// gives the default.
QVariant ReadRegistryValue(platform::RegistryRoot root, const QString& keyPath, const QString& name,
                           const QVariant& defaultValue);

} // namespace saverhost
