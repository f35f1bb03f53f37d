#include "X11Session.h"

#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>
#include <memory>

X11Session::X11Session(QSize screen)
    : X11Session(QList<QRect>{QRect(QPoint(0, 0), screen)})
{}

X11Session::X11Session(const QList<QRect>& monitors)
{
    QRect screen(0, 0, 1, 1);
    for (const QRect& monitor : monitors)
        screen |= monitor;
    // Display numbers of our own, away from the low ones desktop sessions and other runs take, so a server
    // started at the same moment elsewhere cannot be handed the same number; a taken one is skipped.
    const int first = 200 + int(QCoreApplication::applicationPid() % 500) * 10;
    for (int number = first; number < first + 10 && m_display.isEmpty(); ++number)
        startServer(number, screen.size());
    if (!ready() || monitors.size() < 2)
        return;
    // The primary takes over Xvfb's one output, and with it the place of the monitor Xvfb made for the whole
    // screen.
    setMonitor(QStringLiteral("*A"), monitors.first(), QStringLiteral("screen"));
    for (qsizetype i = 1; i < monitors.size(); ++i)
        addMonitor(QString(QLatin1Char(char('A' + i))), monitors[i]);
    run(QStringLiteral("xsetroot"), {QStringLiteral("-solid"), QStringLiteral("grey")});
}

void X11Session::startServer(int number, QSize screen)
{
    const QString geometry = QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height());
    // Nobody reads what the server says; a full pipe must not stop it.
    m_server.setStandardErrorFile(QProcess::nullDevice());
    m_server.start(QStringLiteral("Xvfb"),
                   {QStringLiteral(":%1").arg(number), QStringLiteral("-displayfd"), QStringLiteral("1"),
                    QStringLiteral("-screen"), QStringLiteral("0"), geometry, QStringLiteral("+extension"),
                    QStringLiteral("RANDR"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!m_server.waitForStarted(5000))
        return;
    // The server writes its number once it accepts connections, and exits at once when the number is taken.
    while (!m_server.canReadLine() && m_server.waitForReadyRead(10000)) {
    }
    const QString display = QLatin1Char(':') + QString::fromLatin1(m_server.readLine()).trimmed();
    if (display == QStringLiteral(":%1").arg(number) && holdConnection(display)) {
        m_display = display;
        return;
    }
    m_server.kill();
    m_server.waitForFinished(5000);
}

// The session stays a client of its server until the end, so that the server never resets itself between
// the clients a test starts (an X server resets when its last client leaves), and it is known to answer.
bool X11Session::holdConnection(const QString& display)
{
    m_connection.reset(xcb_connect(display.toLatin1().constData(), nullptr));
    if (xcb_connection_has_error(m_connection.get()) == 0)
        return true;
    m_connection.reset();
    return false;
}

void X11Session::Disconnect::operator()(xcb_connection_t* connection) const
{
    xcb_disconnect(connection);
}

X11Session::~X11Session()
{
    m_connection.reset();
    m_server.terminate();
    m_server.waitForFinished(5000);
}

QString X11Session::run(const QString& program, const QStringList& arguments) const
{
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    tool.setProcessEnvironment(environment);
    tool.start(program, arguments);
    tool.waitForFinished(10000);
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

QList<QPair<unsigned, QRect>> X11Session::children(unsigned window) const
{
    const QString listing = run(QStringLiteral("xwininfo"), {QStringLiteral("-children"),
                                                             QStringLiteral("-id"), QString::number(window)});
    // Child lines read like: 0x200003 (has no name): ()  320x240+0+0  +10+10
    static const QRegularExpression child(
        QStringLiteral(R"(^\s+(0x[0-9a-f]+) .*\s(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s)"),
        QRegularExpression::MultilineOption);
    QList<QPair<unsigned, QRect>> found;
    for (const auto& match : child.globalMatch(listing)) {
        found.append({match.captured(1).toUInt(nullptr, 16),
                      QRect(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(2).toInt(),
                            match.captured(3).toInt())});
    }
    return found;
}

unsigned X11Session::rootWindow() const
{
    const QString listing = run(QStringLiteral("xwininfo"), {QStringLiteral("-root")});
    static const QRegularExpression id(QStringLiteral(R"(Window id: (0x[0-9a-f]+))"));
    return id.match(listing).captured(1).toUInt(nullptr, 16);
}

void X11Session::addMonitor(const QString& name, const QRect& geometry) const
{
    setMonitor(name, geometry, QStringLiteral("none"));
}

void X11Session::removeMonitor(const QString& name) const
{
    run(QStringLiteral("xrandr"), {QStringLiteral("--delmonitor"), name});
}

void X11Session::setMonitor(const QString& name, const QRect& geometry, const QString& output) const
{
    // RandR wants the size in millimetres too; these are those of 96 pixels per inch.
    const auto millimetres = [](int pixels) { return int(std::lround(pixels * 25.4 / 96)); };
    const QString place = QStringLiteral("%1/%2x%3/%4+%5+%6")
                              .arg(geometry.width())
                              .arg(millimetres(geometry.width()))
                              .arg(geometry.height())
                              .arg(millimetres(geometry.height()))
                              .arg(geometry.x())
                              .arg(geometry.y());
    run(QStringLiteral("xrandr"), {QStringLiteral("--setmonitor"), name, place, output});
}

QImage X11Session::grab(const QRect& area) const
{
    xcb_connection_t* c = m_connection.get();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const auto cookie = xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, area.x(), area.y(), area.width(),
                                      area.height(), ~0u);
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(c, cookie, nullptr), &std::free);
    if (!reply || xcb_get_image_data_length(reply.get()) != area.width() * area.height() * 4)
        return {};
    return QImage(xcb_get_image_data(reply.get()), area.width(), area.height(), QImage::Format_RGB32).copy();
}

QImage X11Session::cursor() const
{
    // XFixes has no binding for xcb here; the cursor is asked for on a connection of Xlib's.
    const std::unique_ptr<Display, decltype(&XCloseDisplay)> display(
        XOpenDisplay(m_display.toLatin1().constData()), &XCloseDisplay);
    if (!display)
        return {};
    int major = 2;
    int minor = 0;
    if (!XFixesQueryVersion(display.get(), &major, &minor))
        return {};
    const std::unique_ptr<XFixesCursorImage, decltype(&XFree)> cursor(XFixesGetCursorImage(display.get()),
                                                                      &XFree);
    if (!cursor)
        return {};
    QImage image(cursor->width, cursor->height, QImage::Format_ARGB32);
    // Each pixel is a long of which the low 32 bits hold it.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, static_cast<QRgb>(cursor->pixels[y * cursor->width + x]));
    }
    return image;
}

ForeignParent::ForeignParent(const X11Session& session, QSize size, const QString& kind)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), session.display());
    m_tool.setProcessEnvironment(environment);
    m_tool.start(binaryDir() + QStringLiteral("/tests/x11/foreign-parent-window"),
                 {QString::number(size.width()), QString::number(size.height()), kind});
    if (m_tool.waitForReadyRead(5000))
        m_id = QString::fromLatin1(m_tool.readLine()).trimmed().toUInt();
}

ForeignParent::~ForeignParent()
{
    destroy();
}

void ForeignParent::destroy()
{
    m_tool.closeWriteChannel();
    m_tool.waitForFinished(5000);
}
