#pragma once

#include <QColor>
#include <QCursor>
#include <QLabel>
#include <QString>

#include <optional>

class QEnterEvent;
class QEvent;
class QMouseEvent;

namespace controls {

// A label that behaves as a web link: under the mouse its text takes HotColor and the mouse HotCursor, and
// a click opens WebLink in the web browser (web addresses only). Its text is always plain, since captions
// and links can come from a downloaded statistics file.
//
// Entering records the colour and cursor of that moment and leaving puts back what entering recorded, so a
// colour set while the label is hot is overwritten on leave, and a leave without an enter gives black text
// and the parent's cursor.
class TQenHotLabel final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TQenHotLabel)
    // For the forms that give a label its address.
    Q_PROPERTY(QString WebLink READ WebLink WRITE SetWebLink)

public:
    explicit TQenHotLabel(QWidget* parent = nullptr);

    QColor HotColor() const { return m_hotColor; }
    // Takes effect at the next enter, as does SetHotCursor.
    void SetHotColor(const QColor& value) { m_hotColor = value; }
    Qt::CursorShape HotCursor() const { return m_hotCursor; }
    void SetHotCursor(Qt::CursorShape value) { m_hotCursor = value; }

    // Empty: a click opens nothing.
    const QString& WebLink() const { return m_webLink; }
    void SetWebLink(const QString& value) { m_webLink = value; }

    // The colour the text is drawn in.
    QColor FontColor() const;
    void SetFontColor(const QColor& value);

signals:
    // In this order on a click: clicked, then the link is opened.
    void clicked();
    // After the hot look is on, and after it is off again.
    void mouseEntered();
    void mouseLeft();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void click();

    QColor m_hotColor = Qt::blue;
    Qt::CursorShape m_hotCursor = Qt::PointingHandCursor;
    QString m_webLink;
    QColor m_savedColor = Qt::black;
    // None: no cursor of its own, the parent's shows.
    std::optional<QCursor> m_savedCursor;
    bool m_pressed = false;
};

} // namespace controls
