#pragma once

#include <QImage>
#include <QSize>

namespace art {

// The land of the Earth in equirectangular projection: longitude -180..180 across, latitude 90..-90 down,
// white land on black water, anti-aliased. Drawn from hand-made outlines of the continents and larger
// islands (a couple of degrees of precision, plenty for pictures a few hundred pixels wide).
QImage landMask(QSize size);

} // namespace art
