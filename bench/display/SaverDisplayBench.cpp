// Runs the saver's main form full screen, as the program does in /s, and prints what one interval costs:
// CPU of the program and of the X server, ticks, digit cells, and the requests and bytes sent to the server.
// Usage: saver-display-bench <warm-up s> <measure s> <X server pid> [idle]
// With "idle" nothing on the panel changes while it drifts: a statistic that does not parse stops both
// counters, and the pictures are off.
#include "ProcessClock.h"
#include "app/MainForm.h"
#include "app/PanelPresenter.h"
#include "controls/DigitPanel.h"
#include "saverhost/HostProcess.h"
#include "stats/SettingsStore.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// Notes when the panel first reaches the screen: when the display server first shows its picture, or, where
// the panel is a plain child widget, when Qt first paints the form.
class FirstFrame final : public QObject {
public:
    explicit FirstFrame(TMainForm& form)
        : m_panel(*form.findChild<QWidget*>(QStringLiteral("MoveablePanel")))
    {
        form.installEventFilter(this);
        connect(form.findChild<PanelPresenter*>(), &PanelPresenter::pictureShown, this, &FirstFrame::note);
    }
    double seconds = -1;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The panel is hidden from Qt's painting while the display server keeps its picture.
        if (event->type() == QEvent::Paint && !m_panel.isHidden())
            note();
        return false;
    }

private:
    void note()
    {
        if (seconds < 0)
            seconds = secondsSinceStart(getpid());
    }

    const QWidget& m_panel;
};

struct Sample {
    double wallSeconds, ownCpu, serverCpu;
    long countTicks, moveTicks;
    quint64 repaints, changes;
    // The sequence number of a request sent just now, and every byte written so far.
    unsigned int request;
    long long bytes;
};

// Timers of two seconds and more are coarse by default and may fire 5 % off, so the interval is precise.
void runEventLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// Everything the program does while measured happens inside this function (bench/display/profile.sh has
// callgrind count instructions only here).
[[gnu::noinline]] void runMeasuredInterval(int ms)
{
    runEventLoop(ms);
}

xcb_connection_t* displayConnection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// Sends one request that does nothing and gives its sequence number: the count of requests sent so far.
unsigned int requestsSent()
{
    const unsigned int sequence = xcb_no_operation(displayConnection()).sequence;
    xcb_flush(displayConnection());
    return sequence;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <warm-up s> <measure s> <X server pid> [idle]\n", argv[0]);
        return 2;
    }
    const int warmUpMs = std::atoi(argv[1]) * 1000;
    const int measureMs = std::atoi(argv[2]) * 1000;
    const pid_t server = std::atoi(argv[3]);
    const bool idle = argc > 4 && std::strcmp(argv[4], "idle") == 0;

    QApplication application(argc, argv);
    saverhost::hostState().setRun(saverhost::SaverMode::Saver);
    // Figures as a web update brings them: both counters move, the film counter by 25 a second.
    const QString today = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
    stats::SettingsStore::instance().modify([&](stats::SettingsData& data) {
        data.AutoWebUpdate = 0;
        data.SettingValues[stats::ZorelPresentDate] = today;
        if (idle) {
            data.SettingValues[stats::WorldPresentRate] = QStringLiteral("fast");
            data.DisplayImages = 0;
        }
    });
    TMainForm form;
    form.start();
    FirstFrame firstFrame(form);
    const auto* worldCount = form.findChild<controls::TDigitPanel*>(QStringLiteral("WorldCount"));
    const auto* zorelCount = form.findChild<controls::TDigitPanel*>(QStringLiteral("ZorelCount"));
    long countTicks = 0;
    long moveTicks = 0;
    QObject::connect(form.findChild<QTimer*>(QStringLiteral("CountTimer")), &QTimer::timeout,
                     [&] { ++countTicks; });
    QObject::connect(form.findChild<QTimer*>(QStringLiteral("MoveTimer")), &QTimer::timeout,
                     [&] { ++moveTicks; });
    QElapsedTimer wall;
    wall.start();
    const auto sample = [&] {
        return Sample{static_cast<double>(wall.nsecsElapsed()) / 1e9,
                      cpuSeconds(getpid()),
                      cpuSeconds(server),
                      countTicks,
                      moveTicks,
                      worldCount->cellRepaints() + zorelCount->cellRepaints(),
                      worldCount->cellChanges() + zorelCount->cellChanges(),
                      requestsSent(),
                      bytesWritten(getpid())};
    };
    form.show();

    runEventLoop(warmUpMs);
    const Sample start = sample();
    runMeasuredInterval(measureMs);
    const Sample end = sample();
    // Rates are taken over the time that really passed.
    const double seconds = end.wallSeconds - start.wallSeconds;
    const auto perSecond = [seconds](auto count) { return static_cast<double>(count) / seconds; };
    std::printf("saver_cpu_percent %.2f\n", 100.0 * (end.ownCpu - start.ownCpu) / seconds);
    std::printf("server_cpu_percent %.2f\n", 100.0 * (end.serverCpu - start.serverCpu) / seconds);
    std::printf("count_ticks_per_s %.1f\n", perSecond(end.countTicks - start.countTicks));
    std::printf("move_ticks_per_s %.1f\n", perSecond(end.moveTicks - start.moveTicks));
    std::printf("move_ticks %ld\n", end.moveTicks - start.moveTicks);
    std::printf("cell_repaints_per_s %.1f\n", perSecond(end.repaints - start.repaints));
    std::printf("cell_changes_per_s %.1f\n", perSecond(end.changes - start.changes));
    // Less the one request that took the end's sequence number.
    std::printf("x_requests_per_s %.1f\n", perSecond(end.request - start.request - 1));
    std::printf("x_bytes_per_s %.0f\n", perSecond(end.bytes - start.bytes));
    std::printf("peak_rss_kib %ld\n", peakRssKiB(getpid()));
    std::printf("first_frame_ms %.0f\n", firstFrame.seconds * 1000.0);
    return 0;
}
