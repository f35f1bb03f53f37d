#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

// Small pieces every form is built from: pictures, captions, colours, font heights, and the one rule by which
// a form and its controls are scaled.
namespace controls {

// A small dialog with a title bar and a close box only, as the About box, the web update's progress and its
// announcement are.
inline constexpr Qt::WindowFlags kToolDialogFlags =
    Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// A .ui font holds no pixel size, so a form gives the height of a font it sets as the dynamic property
// fontPixelSize of the widget that has the font. Sets those heights, the form's own first, so its controls
// take the form's font with its height before their own heights are set.
void applyFontPixelSizes(QWidget& form);
// In the middle of the screen it is on; Qt would put a dialog with an owner over its owner.
void centreOnScreen(QWidget& window);

void setTextColour(QWidget& widget, const QColor& colour);
// An opaque background of this colour.
void fillBackground(QWidget& widget, const QColor& colour);

// A picture from the program's resources, stretched to the geometry.
QLabel* picture(QWidget* parent, const QString& objectName, const QString& resource, const QRect& geometry);
// A fixed line of plain text, top left in its geometry, on whatever lies beneath it.
QLabel* caption(QWidget* parent, const QString& objectName, const QString& text, const QFont& font,
                const QColor& colour, const QRect& geometry);

// value × numerator ÷ denominator, truncated.
int scaled(int value, int numerator, int denominator);
// Every control on the form, in the order they were made: the size of a font the control set itself (never
// below 1), then left, top, width and height, each scaled. Controls of a fixed size keep their size. The
// form itself is left alone.
void scaleControls(QWidget& form, int numerator, int denominator);

} // namespace controls
