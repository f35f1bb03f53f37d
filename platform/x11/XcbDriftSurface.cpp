#include "XcbDriftSurface.h"

#include "platform/Service.h"

#include <QGuiApplication>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

namespace platform {

namespace {

constexpr std::uint8_t kDepth = 24;
constexpr std::uint32_t kBlack = 0;
// A digit panel uses a dozen characters at one size; past this many kept pictures, all go, and those still
// in use go up again when next drawn.
constexpr qsizetype kMostKept = 128;

template <class Reply>
struct FreeReply {
    void operator()(Reply* reply) const { std::free(reply); }
};
template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply<Reply>>;

// The pixels of this depth are 32-bit words in the program's own byte order.
bool wordPixels(const xcb_setup_t* setup)
{
    const auto hostOrder =
        QSysInfo::ByteOrder == QSysInfo::LittleEndian ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST;
    if (setup->image_byte_order != hostOrder)
        return false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
        if (f.data->depth == kDepth)
            return f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
    }
    return false;
}

// The visual is true colour with the red, green and blue bytes where RGB32 keeps them.
bool rgb32Visual(const xcb_setup_t* setup, xcb_visualid_t id)
{
    for (auto s = xcb_setup_roots_iterator(setup); s.rem; xcb_screen_next(&s)) {
        for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem; xcb_depth_next(&d)) {
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
                if (v.data->visual_id != id)
                    continue;
                return d.data->depth == kDepth && v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                       v.data->red_mask == 0xff0000 && v.data->green_mask == 0xff00 &&
                       v.data->blue_mask == 0xff;
            }
        }
    }
    return false;
}

struct Strips {
    std::array<xcb_rectangle_t, 4> rects;
    std::uint32_t count = 0;
};

// What of `before` lies outside `now`: the bands above and below `now`, and left and right of it in between.
// A drift step leaves two strips one pixel wide.
Strips uncovered(const QRect& before, const QRect& now)
{
    Strips strips;
    // Edges here lie between pixels: a rectangle runs from left to right and from top to bottom, exclusive.
    const auto add = [&strips](int left, int top, int right, int bottom) {
        if (left < right && top < bottom)
            strips.rects[strips.count++] = {static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
                                            static_cast<std::uint16_t>(right - left),
                                            static_cast<std::uint16_t>(bottom - top)};
    };
    const int left = before.x();
    const int top = before.y();
    const int right = left + before.width();
    const int bottom = top + before.height();
    const int nowRight = now.x() + now.width();
    const int nowBottom = now.y() + now.height();
    add(left, top, right, std::min(now.y(), bottom));
    add(left, std::max(nowBottom, top), right, bottom);
    const int bandTop = std::max(top, now.y());
    const int bandBottom = std::min(bottom, nowBottom);
    add(left, bandTop, std::min(now.x(), right), bandBottom);
    add(std::max(nowRight, left), bandTop, right, bandBottom);
    return strips;
}

bool suitable(xcb_connection_t* c, xcb_window_t window)
{
    ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    return attributes && wordPixels(xcb_get_setup(c)) && rgb32Visual(xcb_get_setup(c), attributes->visual);
}

} // namespace

XcbDriftSurface::XcbDriftSurface(xcb_connection_t* connection, xcb_window_t window)
    : m_connection(connection)
    , m_window(window)
    , m_gc(xcb_generate_id(connection))
{
    const std::uint32_t values[] = {kBlack, 0};
    xcb_create_gc(m_connection, m_gc, m_window, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, values);
}

XcbDriftSurface::~XcbDriftSurface()
{
    freeKept();
    freePixmap();
    xcb_free_gc(m_connection, m_gc);
}

void XcbDriftSurface::freePixmap()
{
    if (m_pixmap != XCB_NONE)
        xcb_free_pixmap(m_connection, m_pixmap);
    m_pixmap = XCB_NONE;
}

void XcbDriftSurface::freeKept()
{
    for (const xcb_pixmap_t pixmap : std::as_const(m_kept))
        xcb_free_pixmap(m_connection, pixmap);
    m_kept.clear();
}

void XcbDriftSurface::resize(QSize size)
{
    freePixmap();
    m_size = size.expandedTo(QSize(1, 1));
    m_pixmap = xcb_generate_id(m_connection);
    xcb_create_pixmap(m_connection, kDepth, m_pixmap, m_window, m_size.width(), m_size.height());
    const xcb_rectangle_t all{0, 0, static_cast<std::uint16_t>(m_size.width()),
                              static_cast<std::uint16_t>(m_size.height())};
    xcb_poly_fill_rectangle(m_connection, m_pixmap, m_gc, 1, &all);
}

void XcbDriftSurface::draw(const QImage& image, QPoint at)
{
    if (m_pixmap == XCB_NONE || image.isNull())
        return;
    put(m_pixmap, image, at);
    m_unshown.append(QRect(at, image.size()));
}

void XcbDriftSurface::drawKept(const QImage& image, QPoint at)
{
    if (m_pixmap == XCB_NONE || image.isNull())
        return;
    xcb_copy_area(m_connection, keptCopy(image), m_pixmap, m_gc, 0, 0, at.x(), at.y(), image.width(),
                  image.height());
    m_unshown.append(QRect(at, image.size()));
}

xcb_pixmap_t XcbDriftSurface::keptCopy(const QImage& image)
{
    const auto found = m_kept.constFind(image.cacheKey());
    if (found != m_kept.cend())
        return *found;
    if (m_kept.size() >= kMostKept)
        freeKept();
    const xcb_pixmap_t pixmap = xcb_generate_id(m_connection);
    xcb_create_pixmap(m_connection, kDepth, pixmap, m_window, image.width(), image.height());
    put(pixmap, image, QPoint(0, 0));
    m_kept.insert(image.cacheKey(), pixmap);
    return pixmap;
}

void XcbDriftSurface::put(xcb_drawable_t target, const QImage& image, QPoint at)
{
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    // A request has a size limit; a large picture goes up in bands of whole rows.
    const std::size_t maxBytes = std::size_t(xcb_get_maximum_request_length(m_connection)) * 4 - 64;
    const int rowBytes = static_cast<int>(pixels.bytesPerLine());
    const int bandRows = std::max(1, static_cast<int>(maxBytes / rowBytes));
    for (int top = 0; top < pixels.height(); top += bandRows) {
        const int rows = std::min(bandRows, pixels.height() - top);
        xcb_put_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, target, m_gc, pixels.width(), rows, at.x(),
                      at.y() + top, 0, kDepth, rows * rowBytes, pixels.constScanLine(top));
    }
}

void XcbDriftSurface::showParts()
{
    // After a resize the screen still shows the picture of the old size, which may be smaller: the new
    // picture goes up whole with the next showAt(), which also clears what the old one covered.
    if (!m_shown.isEmpty() && m_shown.size() == m_size) {
        for (const QRect& area : std::as_const(m_unshown)) {
            const QPoint to = m_shown.topLeft() + area.topLeft();
            xcb_copy_area(m_connection, m_pixmap, m_window, m_gc, area.x(), area.y(), to.x(), to.y(),
                          area.width(), area.height());
        }
    }
    m_unshown.clear();
}

void XcbDriftSurface::showAt(QPoint position)
{
    if (m_pixmap == XCB_NONE)
        return;
    const QRect now(position, m_size);
    const Strips strips = uncovered(m_shown, now);
    if (strips.count > 0)
        xcb_poly_fill_rectangle(m_connection, m_window, m_gc, strips.count, strips.rects.data());
    xcb_copy_area(m_connection, m_pixmap, m_window, m_gc, 0, 0, now.x(), now.y(), now.width(), now.height());
    m_shown = now;
    m_unshown.clear();
}

void XcbDriftSurface::flush()
{
    showParts();
    // Qt flushes its connection only now and then, not after each pass of the event loop.
    xcb_flush(m_connection);
}

std::unique_ptr<DriftSurface> XcbDriftSurfaces::create(QWindow& window)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // The offscreen platform may answer for X11 too, without a connection.
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    // Scaled windows would need their pictures scaled too; they keep moving widgets.
    if (!c || window.devicePixelRatio() != 1.0)
        return nullptr;
    const auto id = static_cast<xcb_window_t>(window.winId());
    if (!suitable(c, id))
        return nullptr;
    return std::make_unique<XcbDriftSurface>(c, id);
}

template <>
DriftSurfaces& realService<DriftSurfaces>()
{
    static XcbDriftSurfaces surfaces;
    return surfaces;
}

} // namespace platform
