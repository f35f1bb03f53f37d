#pragma once

#include "DriftSurface.h"

#include <QHash>
#include <QList>
#include <QRect>

#include <xcb/xcb.h>

namespace platform {

// A server-side pixmap copied into the window with CopyArea, through Qt's own connection so that it stays in
// order with what Qt draws into the same window.
class XcbDriftSurface final : public DriftSurface {
public:
    XcbDriftSurface(xcb_connection_t* connection, xcb_window_t window);
    ~XcbDriftSurface() override;
    XcbDriftSurface(const XcbDriftSurface&) = delete;
    XcbDriftSurface& operator=(const XcbDriftSurface&) = delete;

    void resize(QSize size) override;
    void draw(const QImage& image, QPoint at) override;
    void drawKept(const QImage& image, QPoint at) override;
    void showAt(QPoint position) override;
    void flush() override;

private:
    void freePixmap();
    void freeKept();
    xcb_pixmap_t keptCopy(const QImage& image);
    void put(xcb_drawable_t target, const QImage& image, QPoint at);
    // Puts the parts drawn since the picture was last shown whole on screen, where the picture is shown.
    void showParts();

    xcb_connection_t* m_connection;
    xcb_window_t m_window;
    xcb_gcontext_t m_gc;
    xcb_pixmap_t m_pixmap = XCB_NONE;
    // Pictures kept for drawKept(), by the images' cache keys.
    QHash<qint64, xcb_pixmap_t> m_kept;
    QSize m_size;
    // Parts of the picture drawn since it was last shown whole: a drift step shows them with the rest.
    QList<QRect> m_unshown;
    // Where the picture stands in the window; empty until first shown.
    QRect m_shown;
};

// Surfaces for windows of the default 24-bit true-colour kind, whose pixels are QImage's RGB32 words.
class XcbDriftSurfaces final : public DriftSurfaces {
public:
    std::unique_ptr<DriftSurface> create(QWindow& window) override;
};

} // namespace platform
