/*
 * Keeps a show/hide counter and blanks the application's cursor with Qt's override cursor while
 * the counter is below zero; position calls go straight to QCursor.
 */
#include "QtCursor.h"

#include "platform/Service.h"

#include <QCursor>
#include <QGuiApplication>

namespace platform {

int QtCursor::showCursor(bool show)
{
    const bool wasShown = m_count >= 0;
    m_count += show ? 1 : -1;
    const bool shown = m_count >= 0;
    // Only a crossing of zero changes the override, so at most one is pushed: from 0, a hide gives
    // -1 and pushes it, and a show back to 0 pops it.
    if (wasShown && !shown)
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    else if (!wasShown && shown)
        QGuiApplication::restoreOverrideCursor();
    return m_count;
}

QPoint QtCursor::position()
{
    return QCursor::pos();
}

void QtCursor::setPosition(const QPoint& position)
{
    QCursor::setPos(position);
}

template <>
Cursor& realService<Cursor>()
{
    static QtCursor cursor;
    return cursor;
}

} // namespace platform
