/*
 * Builds and adjusts the pieces of a form through their palette, font and geometry. The colour
 * helpers change one palette role on a copy of the widget's palette. picture() and caption() make
 * labels placed at a given geometry. applyFontPixelSizes() reads each widget's fontPixelSize
 * property. scaleControls() passes every child's font size and geometry through scaled(), the one
 * truncating ratio that every scaled value goes through.
 */
#include "FormParts.h"

#include <QLabel>
#include <QPixmap>
#include <QScreen>

#include <algorithm>

namespace controls {

namespace {

void setColour(QWidget& widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget.palette();
    palette.setColor(role, colour);
    widget.setPalette(palette);
}

QFont scaledFont(QFont font, int numerator, int denominator)
{
    // A font cannot shrink to nothing.
    if (font.pointSize() > 0)
        font.setPointSize(std::max(1, scaled(font.pointSize(), numerator, denominator)));
    else
        font.setPixelSize(std::max(1, scaled(font.pixelSize(), numerator, denominator)));
    return font;
}

} // namespace

void applyFontPixelSizes(QWidget& form)
{
    QList<QWidget*> widgets{&form};
    // Parents come before their children.
    widgets += form.findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        const QVariant pixelSize = widget->property("fontPixelSize");
        // Widgets without the property keep the font they already have.
        if (!pixelSize.isValid())
            continue;
        QFont font = widget->font();
        font.setPixelSize(pixelSize.toInt());
        widget->setFont(font);
    }
}

void centreOnScreen(QWidget& window)
{
    const QRect screen = window.screen()->geometry();
    // rect().center() is measured from the window's own top left, so subtracting it puts the
    // window's centre on the screen's centre.
    window.move(screen.center() - window.rect().center());
}

void setTextColour(QWidget& widget, const QColor& colour)
{
    setColour(widget, QPalette::WindowText, colour);
}

void fillBackground(QWidget& widget, const QColor& colour)
{
    setColour(widget, QPalette::Window, colour);
    widget.setAutoFillBackground(true);
}

QLabel* picture(QWidget* parent, const QString& objectName, const QString& resource, const QRect& geometry)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setPixmap(QPixmap(resource));
    label->setScaledContents(true);
    label->setGeometry(geometry);
    return label;
}

QLabel* caption(QWidget* parent, const QString& objectName, const QString& text, const QFont& font,
                const QColor& colour, const QRect& geometry)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(font);
    setTextColour(*label, colour);
    label->setGeometry(geometry);
    return label;
}

int scaled(int value, int numerator, int denominator)
{
    // Multiplying before dividing keeps precision: 10 × 3 ÷ 4 is 30 ÷ 4, truncated to 7.
    return value * numerator / denominator;
}

void scaleControls(QWidget& form, int numerator, int denominator)
{
    for (QWidget* control : form.findChildren<QWidget*>()) {
        if (control->testAttribute(Qt::WA_SetFont))
            control->setFont(scaledFont(control->font(), numerator, denominator));
        const QRect r = control->geometry();
        // At 3 ÷ 2, a control at (10, 20) sized 100 × 30 moves to (15, 30) and becomes 150 × 45.
        control->setGeometry(
            scaled(r.left(), numerator, denominator), scaled(r.top(), numerator, denominator),
            scaled(r.width(), numerator, denominator), scaled(r.height(), numerator, denominator));
    }
}

} // namespace controls
