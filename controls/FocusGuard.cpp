#include "FocusGuard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QWidget>
#include <QWindow>

namespace controls {

namespace {

// Tab and Shift+Tab move between controls, Ctrl+Tab and Ctrl+Shift+Tab between tab pages.
bool isFocusMovingKey(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab;
}

bool takesClickFocus(const QWidget& control)
{
    return (control.focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus;
}

// The control a press at this place of the window gives the focus to, chosen as Qt chooses it: the first
// enabled control from the one pressed outwards whose focus policy (and its focus proxy's) takes a click.
// None when the search reaches the window, or a control that has the focus already.
const QWidget* focusedByPress(const QWidget& window, QPoint at)
{
    for (const QWidget* control = window.childAt(at); control && control != &window;
         control = control->parentWidget()) {
        const QWidget* target = control;
        while (target->focusProxy())
            target = target->focusProxy();
        if (control->isEnabled() && takesClickFocus(*control) && takesClickFocus(*target))
            return target;
        if (target->hasFocus())
            return nullptr;
    }
    return nullptr;
}

} // namespace

FocusGuard::FocusGuard(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &FocusGuard::focusChanged);
}

void FocusGuard::guard(QWidget* editor, LeaveCheck check)
{
    m_checks.emplace(editor, std::move(check));
    connect(editor, &QObject::destroyed, this, [this, editor] { m_checks.remove(editor); });
}

bool FocusGuard::refusesToLeave()
{
    QWidget* editor = focusedEditor();
    return editor && refuseToLeave(editor);
}

bool FocusGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (m_refusing)
        return false;
    QWidget* editor = focusedEditor();
    if (editor && movesFocusAway(editor, watched, event))
        return refuseToLeave(editor);
    return false;
}

QWidget* FocusGuard::focusedEditor() const
{
    // The window's own focus widget, which is also right while the window waits to be active again.
    QWidget* focused = m_window->focusWidget();
    return m_checks.contains(focused) ? focused : nullptr;
}

bool FocusGuard::movesFocusAway(QWidget* editor, QObject* watched, QEvent* event) const
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // Taken at the window, before Qt hands the focus to the control pressed.
        if (watched != static_cast<QObject*>(m_window->windowHandle()))
            return false;
        const QWidget* focused =
            focusedByPress(*m_window, static_cast<QMouseEvent*>(event)->position().toPoint());
        return focused && focused != editor;
    }
    case QEvent::KeyPress:
        return watched == editor && isFocusMovingKey(*static_cast<QKeyEvent*>(event));
    default:
        return false;
    }
}

void FocusGuard::focusChanged(QWidget* old, QWidget* now)
{
    // Focus that leaves for another window (a message box, a menu) or for nothing comes back by itself.
    if (m_refusing || !m_checks.contains(old) || !now || now->window() != m_window)
        return;
    // Not from inside the focus change itself, which may be part of hiding a page.
    QMetaObject::invokeMethod(
        this,
        [this, editor = QPointer<QWidget>(old)] {
            const QWidget* focused = QApplication::focusWidget();
            if (editor && focused && focused != editor && focused->window() == m_window)
                refuseToLeave(editor);
        },
        Qt::QueuedConnection);
}

bool FocusGuard::refuseToLeave(QWidget* editor)
{
    const QString reason = m_checks.value(editor)();
    if (reason.isEmpty())
        return false;
    const QScopedValueRollback refusing(m_refusing, true);
    QMessageBox box(QMessageBox::Warning, m_window->windowTitle(), reason, QMessageBox::Ok, m_window);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    bringBack(editor);
    return true;
}

void FocusGuard::bringBack(QWidget* editor)
{
    for (QWidget* child = editor; child && child != m_window; child = child->parentWidget()) {
        QWidget* parent = child->parentWidget();
        // A tab page's parent is the tab widget's page stack.
        auto* tabs = parent ? qobject_cast<QTabWidget*>(parent->parentWidget()) : nullptr;
        if (tabs && tabs->indexOf(child) >= 0)
            tabs->setCurrentWidget(child);
    }
    // Where the window system does not give the focus back to the window after the message box.
    m_window->activateWindow();
    editor->setFocus(Qt::OtherFocusReason);
}

} // namespace controls
