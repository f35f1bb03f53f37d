#pragma once

#include <QImage>
#include <QPointF>
#include <QSize>

namespace art {

// The Earth with the glow of its atmosphere on black, as the saver shows it, at `factor` times `size`;
// `centre` and `radius` are in final pixels.
QImage paintGlobe(QSize size, QPointF centre, double radius, int factor);

} // namespace art
