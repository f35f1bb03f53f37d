#pragma once

#include <QObject>
#include <QString>

class QEvent;
class QWidget;

namespace controls {

// Shows a window every key press it receives, before the focused control sees it, and lets the press go on
// to that control: a form-wide view of what is typed, whichever control has the focus.
class KeyPreview final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KeyPreview)

public:
    // The preview belongs to the window.
    explicit KeyPreview(QWidget* window);

signals:
    // The characters of one key press; empty for keys that type nothing (Shift, the arrows, Delete).
    void typed(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QObject* keyReceiver() const;

    QWidget* m_window;
};

} // namespace controls
