#include "FormParts.h"

#include "QenHotLabel.h"

#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QToolButton>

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

// The bevel a button draws inside its edge, on each side.
constexpr int kButtonBevel = 2;
// Between a button's picture and its caption.
constexpr int kPictureSpacing = 4;

QToolButton* newPictureButton(QWidget* parent, const QString& objectName, const QString& resource,
                              const QRect& geometry)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setIcon(QIcon(resource));
    button->setFocusPolicy(Qt::StrongFocus);
    button->setGeometry(geometry);
    return button;
}

// The picture at its own size, or shrunk with its proportions kept to the room the button has for it.
void fitPicture(QToolButton& button, const QString& resource, QSize room)
{
    const QSize picture = QPixmap(resource).size();
    button.setIconSize(picture.boundedTo(room) == picture ? picture
                                                          : picture.scaled(room, Qt::KeepAspectRatio));
}

QFont fontOfHeight(const QString& family, int pixelHeight)
{
    QFont font(family);
    font.setPixelSize(pixelHeight);
    return font;
}

} // namespace

QFont sansFont(int pixelHeight)
{
    return fontOfHeight(QStringLiteral("Liberation Sans"), pixelHeight);
}

QFont serifFont(int pixelHeight)
{
    return fontOfHeight(QStringLiteral("Liberation Serif"), pixelHeight);
}

void setUpDialog(QWidget& dialog, const QString& caption, QSize clientArea)
{
    dialog.setWindowTitle(caption);
    dialog.setFixedSize(clientArea);
    fillBackground(dialog, kDialogFace);
    dialog.setFont(sansFont(11));
}

void centreOnScreen(QWidget& window)
{
    const QRect screen = window.screen()->geometry();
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

QLabel* autoSizeCaption(QWidget* parent, const QString& text, QPoint place)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->move(place);
    label->adjustSize();
    return label;
}

QToolButton* pictureButton(QWidget* parent, const QString& objectName, const QString& resource,
                           const QRect& geometry)
{
    QToolButton* button = newPictureButton(parent, objectName, resource, geometry);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    fitPicture(*button, resource, geometry.size() - QSize(2 * kButtonBevel, 2 * kButtonBevel));
    return button;
}

QToolButton* pictureButton(QWidget* parent, const QString& objectName, const QString& resource,
                           const QRect& geometry, const QString& text, const QFont& font)
{
    QToolButton* button = newPictureButton(parent, objectName, resource, geometry);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setText(text);
    button->setFont(font);
    const int captionHeight = button->fontMetrics().height() + kPictureSpacing;
    fitPicture(*button, resource,
               geometry.size() - QSize(2 * kButtonBevel, 2 * kButtonBevel + captionHeight));
    return button;
}

TQenHotLabel* webLink(QWidget* parent, const QString& objectName, const QString& address,
                      const QRect& geometry)
{
    auto* link = new TQenHotLabel(parent);
    link->setObjectName(objectName);
    link->setText(address);
    link->SetWebLink(address);
    QFont font = sansFont(11);
    font.setUnderline(true);
    link->setFont(font);
    link->SetFontColor(kLinkNavy);
    link->setCursor(Qt::PointingHandCursor);
    link->setGeometry(geometry);
    return link;
}

int scaled(int value, int numerator, int denominator)
{
    return value * numerator / denominator;
}

void scaleControls(QWidget& form, int numerator, int denominator)
{
    for (QWidget* control : form.findChildren<QWidget*>()) {
        if (control->testAttribute(Qt::WA_SetFont))
            control->setFont(scaledFont(control->font(), numerator, denominator));
        const QRect r = control->geometry();
        control->setGeometry(
            scaled(r.left(), numerator, denominator), scaled(r.top(), numerator, denominator),
            scaled(r.width(), numerator, denominator), scaled(r.height(), numerator, denominator));
    }
}

} // namespace controls
