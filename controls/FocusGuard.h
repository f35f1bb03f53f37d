#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class QEvent;
class QWidget;

namespace controls {

// Keeps the focus in an editor of one window while the editor refuses to be left (a number that does not
// convert, a changed masked value with blank digits). Qt has no veto on losing the focus, so the guard
// watches the application's input while the window lives: a mouse press on a control that a click gives the
// focus to and the keys that move the focus (Tab and Ctrl+Tab, with or without Shift) are swallowed while
// the focused editor refuses, so the control pressed does not act, and the editor's reason is shown once in
// a message box. A press that moves no focus (on a picture, a caption, a link) is let through unasked.
// Focus taken away by any other path is brought back, with the editor's tab page in front.
class FocusGuard final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FocusGuard)

public:
    // Empty when the editor may be left; otherwise the message that says why not.
    using LeaveCheck = std::function<QString()>;

    // The guard belongs to the window.
    explicit FocusGuard(QWidget* window);

    void guard(QWidget* editor, LeaveCheck check);

    // For an action that leaves the focus where it is (a button's shortcut key): asks the focused editor as
    // a move of the focus would. True when it refused, its reason shown and the focus kept.
    bool refusesToLeave();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* focusedEditor() const;
    bool movesFocusAway(QWidget* editor, QObject* watched, QEvent* event) const;
    void focusChanged(QWidget* old, QWidget* now);
    // Shows the reason and keeps the focus in the editor when it refuses; says whether it did.
    bool refuseToLeave(QWidget* editor);
    void bringBack(QWidget* editor);

    QWidget* m_window;
    QHash<QWidget*, LeaveCheck> m_checks;
    // While a reason is shown, its message box runs an event loop of its own and the focus moves on purpose.
    bool m_refusing = false;
};

} // namespace controls
