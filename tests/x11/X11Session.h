#pragma once

#include <QProcess>
#include <QSize>
#include <QString>

#include <memory>

struct xcb_connection_t;

// A private X server for one test, and the X tools the tests drive it with.
class X11Session final {
public:
    explicit X11Session(QSize screen = {1024, 768});
    ~X11Session();
    X11Session(const X11Session&) = delete;
    X11Session& operator=(const X11Session&) = delete;

    QString display() const { return m_display; }
    bool ready() const { return !m_display.isEmpty(); }
    // Runs an X tool (xdotool, xwininfo) against this display; returns its standard output.
    QString run(const QString& program, const QStringList& arguments) const;
    // The direct children of a window with their sizes, from xwininfo.
    QList<QPair<unsigned, QSize>> children(unsigned window) const;
    unsigned rootWindow() const;

private:
    struct Disconnect {
        void operator()(xcb_connection_t* connection) const;
    };

    void startServer(int number, QSize screen);
    bool holdConnection(const QString& display);

    QProcess m_server;
    std::unique_ptr<xcb_connection_t, Disconnect> m_connection;
    QString m_display;
};

// A window of another program, made by the test's helper tool, that lives until destroy() or the end.
class ForeignParent final {
public:
    ForeignParent(const X11Session& session, QSize size);
    ~ForeignParent();
    unsigned id() const { return m_id; }
    void destroy();

private:
    QProcess m_tool;
    unsigned m_id = 0;
};
