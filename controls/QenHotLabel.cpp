#include "QenHotLabel.h"

#include "platform/Service.h"
#include "platform/desktop/WebBrowser.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPalette>

namespace controls {

TQenHotLabel::TQenHotLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

QColor TQenHotLabel::FontColor() const
{
    return palette().color(foregroundRole());
}

void TQenHotLabel::SetFontColor(const QColor& value)
{
    QPalette colours = palette();
    colours.setColor(foregroundRole(), value);
    setPalette(colours);
}

void TQenHotLabel::enterEvent(QEnterEvent* event)
{
    m_savedColor = FontColor();
    SetFontColor(m_hotColor);
    m_savedCursor = testAttribute(Qt::WA_SetCursor) ? std::optional<QCursor>(cursor()) : std::nullopt;
    setCursor(m_hotCursor);
    emit mouseEntered();
    QLabel::enterEvent(event);
}

void TQenHotLabel::leaveEvent(QEvent* event)
{
    SetFontColor(m_savedColor);
    if (m_savedCursor)
        setCursor(*m_savedCursor);
    else
        unsetCursor();
    emit mouseLeft();
    QLabel::leaveEvent(event);
}

void TQenHotLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    // Accepted, so the release comes here and the press does not reach the parent underneath.
    m_pressed = true;
    event->accept();
}

void TQenHotLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click arrives as this event and makes no click of its own (the base class
    // would take it as a press): a link opens once.
    event->accept();
}

void TQenHotLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    const bool clickedHere = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (clickedHere)
        click();
}

void TQenHotLabel::click()
{
    emit clicked();
    if (!m_webLink.isEmpty())
        platform::service<platform::WebBrowser>().open(m_webLink);
}

} // namespace controls
