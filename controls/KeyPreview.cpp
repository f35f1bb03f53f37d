#include "KeyPreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace controls {

namespace {

// Delete comes with the character DEL on X11, yet like the arrows it only edits and types nothing.
QString typedCharacters(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Delete ? QString() : key.text();
}

} // namespace

KeyPreview::KeyPreview(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    // The window system's window exists only once the widget is shown, so the application is watched.
    qApp->installEventFilter(this);
}

const QObject* KeyPreview::keyReceiver() const
{
    const QWidget* focused = m_window->focusWidget();
    return focused ? static_cast<const QObject*>(focused) : m_window;
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    // Counted once, where the key arrives: the window's focused control. A key the control leaves unused
    // goes on to its parents, and a key typed into another window arrives at another control.
    if (event->type() == QEvent::KeyPress && watched == keyReceiver())
        emit typed(typedCharacters(*static_cast<const QKeyEvent*>(event)));
    return false;
}

} // namespace controls
