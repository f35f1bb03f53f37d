#include "WaylandDisplay.h"

#include <QFile>
#include <QScopeGuard>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

// Whether something listens at the socket. The attempt does not wait: a compositor too busy to take the
// connection at once is there all the same.
bool listens(const QString& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (name.size() >= qsizetype(sizeof(address.sun_path)))
        return false;
    std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const auto closeSocket = qScopeGuard([fd] { ::close(fd); });
    return ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 ||
           errno == EAGAIN;
}

} // namespace

std::optional<QString> waylandUnavailableReason()
{
    // A compositor that started the program may hand it a connection made already.
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET"))
        return std::nullopt;
    const QString display = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
    QString path = display;
    if (!display.startsWith(QLatin1Char('/'))) {
        const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (runtimeDir.isEmpty())
            return QStringLiteral("No Wayland display to show the saver on: XDG_RUNTIME_DIR is not set.");
        path = runtimeDir + QLatin1Char('/') + display;
    }
    if (!listens(path))
        return QStringLiteral("Cannot open the Wayland display \"%1\" to show the saver on.").arg(display);
    return std::nullopt;
}

} // namespace platform
