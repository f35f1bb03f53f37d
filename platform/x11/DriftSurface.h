#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>

#include <memory>

class QWindow;

namespace platform {

// A picture that the display server keeps and shows inside one window at any position over a black
// background. Moving it costs the server one copy and the program nothing, where a widget move would repaint
// and upload pixels.
class DriftSurface {
public:
    virtual ~DriftSurface() = default;
    // Starts a picture of this size, all black, not shown.
    virtual void resize(QSize size) = 0;
    // Replaces the part of the picture that `image` (Format_RGB32) covers with its top-left corner at `at`;
    // where the picture is on screen, the part reaches it with the next showAt() or flush().
    virtual void draw(const QImage& image, QPoint at) = 0;
    // The same for a picture that is drawn again and again, such as a character of a digit panel: the
    // display server keeps a copy, known by the image's cacheKey(), so that each later drawing is one copy
    // inside the server. An image keeps its key only while its pixels stay as they are.
    virtual void drawKept(const QImage& image, QPoint at) = 0;
    // Shows the picture with its top-left corner at `position`, filling what it covered before with black.
    virtual void showAt(QPoint position) = 0;
    // The requests above may wait in the program; this sends them to the display server now.
    virtual void flush() = 0;
};

// Makes surfaces for windows.
class DriftSurfaces {
public:
    virtual ~DriftSurfaces() = default;
    // A surface for the shown top-level `window`, or none where the window system cannot keep pictures for
    // it; then the caller moves widgets instead.
    virtual std::unique_ptr<DriftSurface> create(QWindow& window) = 0;
};

} // namespace platform
