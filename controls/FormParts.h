#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

class QLabel;
class QToolButton;
class QWidget;

// Small pieces every form is built from: pictures, captions, colours, and the one rule by which a form and
// its controls are scaled.
namespace controls {

void setTextColour(QWidget& widget, const QColor& colour);
// An opaque background of this colour.
void fillBackground(QWidget& widget, const QColor& colour);

// A picture from the program's resources, stretched to the geometry.
QLabel* picture(QWidget* parent, const QString& objectName, const QString& resource, const QRect& geometry);
// A fixed line of plain text, top left in its geometry, on whatever lies beneath it.
QLabel* caption(QWidget* parent, const QString& objectName, const QString& text, const QFont& font,
                const QColor& colour, const QRect& geometry);

// A line of plain text as large as it needs, its top left at `place`, in the parent's font and colours.
QLabel* autoSizeCaption(QWidget* parent, const QString& text, QPoint place);

// Liberation Sans (drawn to Arial's metrics) at a height in pixels, so that a layout measured in pixels
// holds at any screen DPI.
QFont sansFont(int pixelHeight);

// A button that shows a picture from the program's resources, shrunk where the button is too small for it.
QToolButton* pictureButton(QWidget* parent, const QString& objectName, const QString& resource,
                           const QRect& geometry);
// The same with a caption in this font under the picture.
QToolButton* pictureButton(QWidget* parent, const QString& objectName, const QString& resource,
                           const QRect& geometry, const QString& text, const QFont& font);

// value × numerator ÷ denominator, truncated.
int scaled(int value, int numerator, int denominator);
// Every control on the form, in the order they were made: the size of a font the control set itself (never
// below 1), then left, top, width and height, each scaled. Controls of a fixed size keep their size. The
// form itself is left alone.
void scaleControls(QWidget& form, int numerator, int denominator);

} // namespace controls
