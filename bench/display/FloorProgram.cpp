// The least any drifting panel can cost: a plain X window that moves a pre-drawn 638 x 483 pixmap by one
// pixel every 20 ms with XCopyArea. Prints its own and the X server's CPU over the measured interval, and the
// requests and bytes it sent the server.
// Usage: floor-program <warm-up s> <measure s> <X server pid>
#include "ProcessClock.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    const int warmUp = std::atoi(argv[1]);
    const int measure = std::atoi(argv[2]);
    const pid_t server = std::atoi(argv[3]);

    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    const int screen = DefaultScreen(display);
    const int width = DisplayWidth(display, screen);
    const int height = DisplayHeight(display, screen);
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, width, height, 0, 0,
                                              BlackPixel(display, screen));
    XMapWindow(display, window);
    const GC gc = XCreateGC(display, window, 0, nullptr);
    const Pixmap panel = XCreatePixmap(display, window, 638, 483, DefaultDepth(display, screen));
    XSetForeground(display, gc, BlackPixel(display, screen));
    XFillRectangle(display, panel, gc, 0, 0, 638, 483);
    XSetForeground(display, gc, WhitePixel(display, screen));
    XDrawString(display, panel, gc, 200, 240, "6,000,017,614", 13);
    XSync(display, False);

    int x = 12, y = 54, dx = 1, dy = 1;
    const auto tick = std::chrono::milliseconds(20);
    auto next = std::chrono::steady_clock::now();
    const auto step = [&] {
        XSetForeground(display, gc, BlackPixel(display, screen));
        // Uncover the strips the move leaves behind, then copy the panel to its new place.
        XFillRectangle(display, window, gc, dx > 0 ? x : x + 637, y, 1, 483);
        XFillRectangle(display, window, gc, x, dy > 0 ? y : y + 482, 638, 1);
        x += dx;
        y += dy;
        if (x < 0 || x + 638 > width)
            dx = -dx;
        if (y < 0 || y + 483 > height)
            dy = -dy;
        XCopyArea(display, panel, window, gc, 0, 0, 638, 483, x, y);
        XFlush(display);
        next += tick;
        std::this_thread::sleep_until(next);
    };
    for (int i = 0; i < warmUp * 50; ++i)
        step();
    const double ownStart = cpuSeconds(getpid());
    const double serverStart = cpuSeconds(server);
    const unsigned long requestsStart = NextRequest(display);
    const long long bytesStart = bytesWritten(getpid());
    for (int i = 0; i < measure * 50; ++i)
        step();
    std::printf("saver_cpu_percent %.2f\n", 100.0 * (cpuSeconds(getpid()) - ownStart) / measure);
    std::printf("server_cpu_percent %.2f\n", 100.0 * (cpuSeconds(server) - serverStart) / measure);
    std::printf("x_requests_per_s %.1f\n",
                static_cast<double>(NextRequest(display) - requestsStart) / measure);
    std::printf("x_bytes_per_s %.0f\n", static_cast<double>(bytesWritten(getpid()) - bytesStart) / measure);
    XCloseDisplay(display);
    return 0;
}
