#include "KeyPreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace controls {

KeyPreview::KeyPreview(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    // The window system's window exists only once the widget is shown, so the application is watched.
    qApp->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    // A key press comes to the window first, once, and then Qt hands it to the focused control and, while
    // they leave it alone, to the control's parents.
    if (event->type() == QEvent::KeyPress && watched == m_window->windowHandle())
        emit typed(static_cast<const QKeyEvent*>(event)->text());
    return false;
}

} // namespace controls
