#pragma once

#include <QImage>
#include <QList>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>

struct xcb_connection_t;

// A private X server for one test, and the X tools the tests drive it with.
class X11Session final {
public:
    explicit X11Session(QSize screen = {1024, 768});
    // One X screen split into monitors as a desk of several would be: monitor "A" at the first geometry is
    // the primary, "B", "C" and so on follow. The desktop is grey, so a picture of the screen tells a covered
    // monitor from a bare one.
    explicit X11Session(const QList<QRect>& monitors);
    ~X11Session();
    X11Session(const X11Session&) = delete;
    X11Session& operator=(const X11Session&) = delete;

    QString display() const { return m_display; }
    bool ready() const { return !m_display.isEmpty(); }
    // Runs an X tool (xdotool, xwininfo) against this display; returns its standard output.
    QString run(const QString& program, const QStringList& arguments) const;
    // The direct children of a window with their places in it, from xwininfo.
    QList<QPair<unsigned, QRect>> children(unsigned window) const;
    unsigned rootWindow() const;

    // Monitors coming and going while programs run. The session's own connection keeps the server from
    // resetting, which would drop them.
    void addMonitor(const QString& name, const QRect& geometry) const;
    void removeMonitor(const QString& name) const;

    // The screen as another program reads it: only what has reached the server.
    QImage grab(const QRect& area) const;
    // The cursor the server shows where the pointer is.
    QImage cursor() const;

private:
    struct Disconnect {
        void operator()(xcb_connection_t* connection) const;
    };

    void startServer(int number, QSize screen);
    void setMonitor(const QString& name, const QRect& geometry, const QString& output) const;
    bool holdConnection(const QString& display);

    QProcess m_server;
    std::unique_ptr<xcb_connection_t, Disconnect> m_connection;
    QString m_display;
};

// A window of another program, made by the test's helper tool, that lives until destroy() or the end; or,
// of the kind "input-only" or "pixmap", something with such an id that cannot hold a window.
class ForeignParent final {
public:
    ForeignParent(const X11Session& session, QSize size, const QString& kind = {});
    ~ForeignParent();
    unsigned id() const { return m_id; }
    void destroy();

private:
    QProcess m_tool;
    unsigned m_id = 0;
};
