#include "DigitPanel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QRegion>

#include <algorithm>

namespace controls {

namespace {
const QChar kBlank = QLatin1Char(' ');
const QChar kOverflow = QLatin1Char('#');
const QChar kSeparator = QLatin1Char(',');
} // namespace

TDigitPanel::TDigitPanel(QWidget* parent)
    : QWidget(parent)
{
    // Opaque, so that Qt never paints the drifting parent beneath the panel.
    setAutoFillBackground(true);
    ArrangeCells();
}

void TDigitPanel::SetFont(const QFont& value)
{
    m_font = value;
    // The widget's own font follows, so a form that scales every control's font scales the digits too.
    setFont(value);
    ArrangeCells();
}

void TDigitPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange && font() != m_font) {
        m_font = font();
        ArrangeCells();
    }
    if (event->type() == QEvent::PaletteChange) {
        m_glyphs.clear();
        redraw(rect());
    }
    QWidget::changeEvent(event);
}

void TDigitPanel::SetCaption(const QString& value)
{
    m_caption = value;
    showCaption();
}

void TDigitPanel::SetMaxLength(int value)
{
    m_maxLength = std::clamp(value, 1, DigitCellCount);
    ArrangeCells();
    showCaption();
}

QColor TDigitPanel::Color() const
{
    return palette().color(QPalette::Window);
}

void TDigitPanel::SetColor(const QColor& value)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, value);
    setPalette(colours);
}

QString TDigitPanel::cellText(int k) const
{
    const QChar text = m_digits.at(k - 1).text;
    return text.isNull() ? QString() : QString(text);
}

QString TDigitPanel::separatorText(int s) const
{
    const QChar text = m_separators.at(s - 1).text;
    return text.isNull() ? QString() : QString(text);
}

QRect TDigitPanel::cellRect(int k) const
{
    return m_digits.at(k - 1).rect;
}

QRect TDigitPanel::separatorRect(int s) const
{
    return m_separators.at(s - 1).rect;
}

void TDigitPanel::ArrangeCells()
{
    const QRect before = rect();
    const QFontMetrics metrics(m_font, this);
    m_digitWidth = metrics.horizontalAdvance(QLatin1Char('9'));
    m_commaWidth = metrics.horizontalAdvance(kSeparator);
    m_ascent = metrics.ascent();
    m_glyphs.clear();
    const int height = metrics.height();

    for (int k = m_maxLength + 1; k <= DigitCellCount; ++k)
        setText(m_digits[k - 1], QChar());
    for (int s = separatorsInUse() + 1; s <= SeparatorCellCount; ++s)
        setText(m_separators[s - 1], QChar());

    for (Slot& slot : m_digits)
        slot.rect = QRect();
    for (Slot& slot : m_separators)
        slot.rect = QRect();
    // The most significant cell stands at the left edge; when MaxLength is a multiple of three the
    // leftmost slot is a separator that never shows.
    int x = 0;
    for (int j = m_maxLength; j >= 1; --j) {
        if (j % 3 == 0) {
            m_separators[j / 3 - 1].rect = QRect(x, 0, m_commaWidth, height);
            x += m_commaWidth;
        }
        m_digits[j - 1].rect = QRect(x, 0, m_digitWidth, height);
        x += m_digitWidth;
    }

    // One comma width per started group of three, whatever the caption.
    setFixedSize(m_commaWidth * (separatorsInUse() + 1) + m_digitWidth * m_maxLength, height);
    // A smaller panel leaves the rest of its old area to whatever lies beneath.
    redraw(rect() | before);
}

void TDigitPanel::showCaption()
{
    const int length = static_cast<int>(m_caption.size());
    if (length > m_maxLength) {
        // The separators keep what they showed before.
        for (int k = 1; k <= m_maxLength; ++k)
            setText(m_digits[k - 1], kOverflow);
        return;
    }

    // The number ends at the first blank cell from the right; separators show only inside it.
    int numberLength = m_maxLength;
    for (int k = 1; k <= m_maxLength; ++k) {
        const QChar text = k <= length ? m_caption.at(length - k) : kBlank;
        if (text == kBlank && numberLength == m_maxLength)
            numberLength = k - 1;
        setText(m_digits[k - 1], text);
    }
    for (int s = 1; s <= separatorsInUse(); ++s)
        setText(m_separators[s - 1], numberLength >= 3 * s + 1 ? kSeparator : QChar());
}

void TDigitPanel::setText(Slot& slot, QChar text)
{
    if (slot.text == text)
        return;
    slot.text = text;
    ++m_cellChanges;
    if (slot.rect.isEmpty())
        return;
    update(slot.rect);
    emit slotChanged(slot.rect, glyph(text.isNull() ? kBlank : text, slot.rect.size()).toImage());
}

void TDigitPanel::redraw(const QRect& area)
{
    update(area);
    emit contentChanged(area);
}

void TDigitPanel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    for (const Slot& slot : m_digits)
        paintSlot(painter, event->region(), slot);
    for (const Slot& slot : m_separators)
        paintSlot(painter, event->region(), slot);
}

void TDigitPanel::paintSlot(QPainter& painter, const QRegion& region, const Slot& slot)
{
    if (!region.intersects(slot.rect))
        return;
    ++m_cellRepaints;
    // The background is already filled; a blank or emptied slot needs nothing more.
    if (!slot.text.isNull() && slot.text != kBlank)
        painter.drawPixmap(slot.rect.topLeft(), glyph(slot.text, slot.rect.size()));
}

const QPixmap& TDigitPanel::glyph(QChar text, QSize size)
{
    const quint64 key = (quint64(size.width()) << 32) | (quint64(size.height()) << 16) | text.unicode();
    auto found = m_glyphs.find(key);
    if (found != m_glyphs.end())
        return *found;
    const qreal ratio = devicePixelRatioF();
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(palette().color(QPalette::Window));
    QPainter painter(&pixmap);
    painter.setFont(m_font);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QPoint(0, m_ascent), QString(text));
    return *m_glyphs.insert(key, pixmap);
}

} // namespace controls
