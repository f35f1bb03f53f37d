#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QRegion>
#include <QSize>

#include <memory>
#include <optional>

class QTimer;
class QWidget;

namespace platform {
class DriftSurface;
}

// Puts the drifting panel on screen. Where the window system can keep the panel's picture (X11), the panel is
// hidden from Qt's painting: a drift step is one copy in the display server, and only the areas whose drawing
// changed are drawn again and sent. Qt then paints the window plain black, and each time the window is
// exposed the picture is shown again over it. Elsewhere the panel is an ordinary child widget that Qt moves.
class PanelPresenter final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PanelPresenter)

public:
    PanelPresenter(QWidget& window, QWidget& panel);
    ~PanelPresenter() override;

    // Call once the window is shown: from here on the display server may keep the picture.
    void windowShown();

    void moveTo(QPoint position);
    // Marks an area of the panel, in its own coordinates, whose drawing changed.
    void changed(const QRect& area);
    void changedAll();
    // An area of `control`, a control on the panel, in the control's coordinates, that it now draws exactly
    // as `picture`; the display server keeps such pictures by their cacheKey() and puts them in place with a
    // copy of its own. Where something on the panel lies over the area, the area is drawn again instead.
    void changedTo(const QWidget& control, const QRect& area, const QImage& picture);

signals:
    // The picture went on screen outside a drift step: after the window was exposed, or after the panel
    // changed its size or place.
    void pictureShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sendSoon();
    void sendPending();
    void sendChanges();
    void showPicture();
    bool showsAsDrawn(const QWidget& control, const QRect& area) const;

    // A picture of a control on the panel, at `area` of the panel.
    struct Picture {
        QRect area;
        QImage image;
    };

    QWidget& m_window;
    QWidget& m_panel;
    std::unique_ptr<platform::DriftSurface> m_surface;
    QRegion m_changed;
    QList<Picture> m_pictures;
    QSize m_pictureSize;
    std::optional<QPoint> m_shownAt;
    // Runs once the current pass of the event loop has done its drawing.
    QTimer* m_sendTimer;
    bool m_exposed = false;
};
