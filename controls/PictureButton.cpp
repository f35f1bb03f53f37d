#include "PictureButton.h"

#include <QEvent>

namespace controls {

namespace {

// The bevel a button draws inside its edge, on each side.
constexpr int kButtonBevel = 2;
// Between a button's picture and its caption.
constexpr int kPictureSpacing = 4;

} // namespace

PictureButton::PictureButton(QWidget* parent)
    : QToolButton(parent)
{}

// The picture, the caption and the size are all given by the time the button is polished; they are fitted
// again whenever the size or the caption's font changes after that.
bool PictureButton::event(QEvent* event)
{
    const bool handled = QToolButton::event(event);
    const QEvent::Type type = event->type();
    if (type == QEvent::Polish || type == QEvent::Resize || type == QEvent::FontChange)
        fitPicture();
    return handled;
}

void PictureButton::fitPicture()
{
    const QList<QSize> sizes = icon().availableSizes();
    if (sizes.isEmpty())
        return;
    const QSize picture = sizes.first();
    QSize room = size() - QSize(2 * kButtonBevel, 2 * kButtonBevel);
    if (toolButtonStyle() == Qt::ToolButtonTextUnderIcon)
        room.rheight() -= fontMetrics().height() + kPictureSpacing;
    setIconSize(picture.boundedTo(room) == picture ? picture : picture.scaled(room, Qt::KeepAspectRatio));
}

} // namespace controls
