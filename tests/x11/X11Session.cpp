#include "X11Session.h"

#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <xcb/xcb.h>

X11Session::X11Session(QSize screen)
{
    // Display numbers of our own, away from the low ones desktop sessions and other runs take, so a server
    // started at the same moment elsewhere cannot be handed the same number; a taken one is skipped.
    const int first = 200 + int(QCoreApplication::applicationPid() % 500) * 10;
    for (int number = first; number < first + 10 && m_display.isEmpty(); ++number)
        startServer(number, screen);
}

void X11Session::startServer(int number, QSize screen)
{
    const QString geometry = QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height());
    // Nobody reads what the server says; a full pipe must not stop it.
    m_server.setStandardErrorFile(QProcess::nullDevice());
    m_server.start(QStringLiteral("Xvfb"),
                   {QStringLiteral(":%1").arg(number), QStringLiteral("-displayfd"), QStringLiteral("1"),
                    QStringLiteral("-screen"), QStringLiteral("0"), geometry, QStringLiteral("-nolisten"),
                    QStringLiteral("tcp")});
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

QList<QPair<unsigned, QSize>> X11Session::children(unsigned window) const
{
    const QString listing = run(QStringLiteral("xwininfo"), {QStringLiteral("-children"),
                                                             QStringLiteral("-id"), QString::number(window)});
    // Child lines read like: 0x200003 (has no name): ()  320x240+0+0  +10+10
    static const QRegularExpression child(
        QStringLiteral(R"(^\s+(0x[0-9a-f]+) .*\s(\d+)x(\d+)\+-?\d+\+-?\d+\s)"),
        QRegularExpression::MultilineOption);
    QList<QPair<unsigned, QSize>> found;
    for (const auto& match : child.globalMatch(listing)) {
        found.append({match.captured(1).toUInt(nullptr, 16),
                      QSize(match.captured(2).toInt(), match.captured(3).toInt())});
    }
    return found;
}

unsigned X11Session::rootWindow() const
{
    const QString listing = run(QStringLiteral("xwininfo"), {QStringLiteral("-root")});
    static const QRegularExpression id(QStringLiteral(R"(Window id: (0x[0-9a-f]+))"));
    return id.match(listing).captured(1).toUInt(nullptr, 16);
}

ForeignParent::ForeignParent(const X11Session& session, QSize size)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), session.display());
    m_tool.setProcessEnvironment(environment);
    m_tool.start(binaryDir() + QStringLiteral("/tests/x11/foreign-parent-window"),
                 {QString::number(size.width()), QString::number(size.height())});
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
