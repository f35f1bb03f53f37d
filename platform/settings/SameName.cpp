/*
 * Compares names without regard to letter case by comparing their case-folded copies.
 */
#include "SameName.h"

namespace platform {

QString foldedName(QStringView name)
{
    return name.toString().toCaseFolded();
}

bool sameName(QStringView a, QStringView b)
{
    return foldedName(a) == foldedName(b);
}

} // namespace platform
