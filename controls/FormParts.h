#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

// Small pieces every form is built from: pictures, captions, colours, and the one rule by which a form and
// its controls are scaled.
namespace controls {

// The face of dialogs and buttons; the dialogs' pictures are drawn on it.
inline const QColor ButtonFace(240, 240, 240);
// The dialogs' text: their layout was measured for text 11 pixels high.
QFont dialogFont();
// A dialog's font and face for the form and everything on it.
void setDialogLook(QWidget& form);
// Places a window in the middle of its screen (the primary screen for one not yet shown).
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
