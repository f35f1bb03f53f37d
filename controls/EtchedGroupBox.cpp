#include "EtchedGroupBox.h"

#include <QPainter>
#include <QStyle>
#include <qdrawutil.h>

namespace controls {

namespace {

// From the group's left edge to the gap in the line, and from either end of the gap to the caption.
constexpr int kCaptionIndent = 6;
constexpr int kCaptionGap = 2;

} // namespace

EtchedGroupBox::EtchedGroupBox(QWidget* parent)
    : QGroupBox(parent)
{}

QRect EtchedGroupBox::captionRect() const
{
    const QFontMetrics metrics = fontMetrics();
    return {kCaptionIndent + kCaptionGap, 0, metrics.horizontalAdvance(title()), metrics.height()};
}

int EtchedGroupBox::frameTop() const
{
    return fontMetrics().height() / 2;
}

void EtchedGroupBox::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const QRect caption = captionRect();
    painter.setClipRegion(QRegion(rect()) - caption.adjusted(-kCaptionGap, 0, kCaptionGap, 0));
    qDrawShadeRect(&painter, rect().adjusted(0, frameTop(), 0, 0), palette(), true);
    painter.setClipping(false);
    style()->drawItemText(&painter, caption, Qt::AlignLeft | Qt::AlignTop, palette(), isEnabled(), title(),
                          QPalette::WindowText);
}

} // namespace controls
