#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QLabel;
class QToolButton;
class QWidget;

// Small pieces every form is built from: pictures, captions, colours, and the one rule by which a form and
// its controls are scaled.
namespace controls {

class TQenHotLabel;

// The face of the dialogs; the pictures they show are drawn on it.
inline const QColor kDialogFace(240, 240, 240);
// Links at rest.
inline const QColor kLinkNavy(0, 0, 128);

// The forms' fonts at the pixel height the forms give: MS Sans Serif and Arial are drawn with Liberation
// Sans, Times New Roman with Liberation Serif, which take the same room as the latter two.
QFont sansFont(int pixelHeight);
QFont serifFont(int pixelHeight);

// A small dialog with a title bar and a close box only, as the About box, the web update's progress and its
// announcement are.
inline constexpr Qt::WindowFlags kToolDialogFlags =
    Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// A dialog of fixed size: its caption, a client area that cannot be resized, the dialog face, and the
// dialogs' font (MS Sans Serif 8 pt, 11 pixels high) for every control that sets none of its own.
void setUpDialog(QWidget& dialog, const QString& caption, QSize clientArea);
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

// A line of plain text as large as it needs, its top left at `place`, in the parent's font and colours.
QLabel* autoSizeCaption(QWidget* parent, const QString& text, QPoint place);

// A button that shows a picture from the program's resources, shrunk where the button is too small for it.
QToolButton* pictureButton(QWidget* parent, const QString& objectName, const QString& resource,
                           const QRect& geometry);
// The same with a caption in this font under the picture.
QToolButton* pictureButton(QWidget* parent, const QString& objectName, const QString& resource,
                           const QRect& geometry, const QString& text, const QFont& font);
// A web link as the dialogs show it: navy, underlined, the hand cursor, its address as its text.
TQenHotLabel* webLink(QWidget* parent, const QString& objectName, const QString& address,
                      const QRect& geometry);

// value × numerator ÷ denominator, truncated.
int scaled(int value, int numerator, int denominator);
// Every control on the form, in the order they were made: the size of a font the control set itself (never
// below 1), then left, top, width and height, each scaled. Controls of a fixed size keep their size. The
// form itself is left alone.
void scaleControls(QWidget& form, int numerator, int denominator);

} // namespace controls
