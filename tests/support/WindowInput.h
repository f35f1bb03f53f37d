#pragma once

#include <QPoint>
#include <QString>
#include <QTest>
#include <QWidget>
#include <QWindow>

// Mouse input delivered the way the window system delivers it: to the window, which gives the focus to the
// control pressed before the control sees the press, and turns a second quick press into a double click.
// (QTest's input on a widget skips the window, and with it whatever watches the window, such as a focus
// guard.) The control's window must be shown; `at` is in the control's coordinates, its centre by default.
inline void mouseThroughWindow(QTest::MouseAction action, QWidget* control,
                               Qt::MouseButton button = Qt::LeftButton, QPoint at = {})
{
    if (at.isNull())
        at = control->rect().center();
    QWidget* window = control->window();
    QTest::mouseEvent(action, window->windowHandle(), button, {}, control->mapTo(window, at));
}

inline void clickThroughWindow(QWidget* control, QPoint at = {})
{
    mouseThroughWindow(QTest::MouseClick, control, Qt::LeftButton, at);
}

// Types the text into the window of `control` as the keyboard does: the window receives each key first and
// hands it to its focused control. Characters outside Latin-1 are not supported.
inline void typeThroughWindow(QWidget* control, const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(control->window()->windowHandle(), c.toLatin1());
}
