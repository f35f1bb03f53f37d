#pragma once

#include "platform/x11/DriftSurface.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QRect>
#include <QWindow>

#include <functional>
#include <utility>

namespace platform {

// Does what the display server does with a surface, on an image of the window that starts black. Like the
// server, it sees the requests only once they are flushed.
class FakeDriftSurface final : public DriftSurface {
public:
    explicit FakeDriftSurface(QSize windowSize)
        : screen(windowSize, QImage::Format_RGB32)
    {
        screen.fill(Qt::black);
    }

    void resize(QSize size) override
    {
        m_requests.append([this, size] {
            picture = QImage(size, QImage::Format_RGB32);
            picture.fill(Qt::black);
        });
    }
    void draw(const QImage& image, QPoint at) override
    {
        drawn.append(QRect(at, image.size()));
        m_requests.append([this, image, at] {
            paint(picture, at, image);
            // Like the server, a resized picture goes on screen only with the next showAt().
            if (!shown.isEmpty() && shown.size() == picture.size())
                paint(screen, shown.topLeft() + at, image);
        });
    }
    // Like the server, it draws from the copy it kept the first time it met the image's key.
    void drawKept(const QImage& image, QPoint at) override
    {
        if (!kept.contains(image.cacheKey()))
            kept.insert(image.cacheKey(), image.copy());
        draw(kept.value(image.cacheKey()), at);
    }
    void showAt(QPoint to) override
    {
        m_requests.append([this, to] {
            paintRect(screen, shown, Qt::black);
            paint(screen, to, picture);
            shown = QRect(to, picture.size());
        });
    }
    void flush() override
    {
        for (const std::function<void()>& request : std::exchange(m_requests, {}))
            request();
    }

    QImage screen;
    QImage picture;
    // Where the picture stands on the screen; empty until first shown.
    QRect shown;
    // Every area sent to the picture, flushed or not.
    QList<QRect> drawn;
    // The copies of the images drawn with drawKept(), by their cache keys.
    QHash<qint64, QImage> kept;

private:
    static void paint(QImage& target, QPoint at, const QImage& source);
    static void paintRect(QImage& target, const QRect& rect, const QColor& colour);

    QList<std::function<void()>> m_requests;
};

// Hands out fake surfaces, or none while `supported` is false.
class FakeDriftSurfaces final : public DriftSurfaces {
public:
    std::unique_ptr<DriftSurface> create(QWindow& window) override
    {
        if (!supported)
            return nullptr;
        auto surface = std::make_unique<FakeDriftSurface>(window.size());
        last = surface.get();
        return surface;
    }

    bool supported = true;
    FakeDriftSurface* last = nullptr;
};

} // namespace platform
