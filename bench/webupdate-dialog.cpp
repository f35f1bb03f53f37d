// The web update's progress dialog: how long it takes to close after Abort against a server that never
// answers, and the largest gap in its event loop while a transfer runs (a 1 ms timer records its ticks).
// Usage: webupdate-dialog [rounds, default 10]

#include "dialogs/InteractiveWebUpdate.h"
#include "platform/Service.h"
#include "platform/fakes/FakeInternet.h"
#include "stats/SettingsStore.h"
#include "tests/netupdate/TestServers.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const QString kLocated = QStringLiteral("Web site located.  Receiving update...");

// Watches the progress dialog from its own event loop with a 1 ms timer: records the largest gap between
// two ticks while the dialog is on screen, and presses Abort once `abortWhen` holds for its status line.
class ProgressWatch final {
public:
    explicit ProgressWatch(std::function<bool(const QString& status)> abortWhen)
        : m_abortWhen(std::move(abortWhen))
    {
        m_tick.setTimerType(Qt::PreciseTimer);
        m_tick.setInterval(1);
        QObject::connect(&m_tick, &QTimer::timeout, [this] { tick(); });
        m_tick.start();
    }

    double largestGapMs = 0;
    // From the press of Abort to the dialog's closing, and to the end of the whole run (the transfer's
    // thread ended and the dialog gone).
    double abortToClosedMs = 0;
    QElapsedTimer sinceAbort;

private:
    void tick()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible() || m_pressed)
            return;
        const qint64 now = m_clock.nsecsElapsed();
        if (m_lastTickNs >= 0)
            largestGapMs = std::max(largestGapMs, static_cast<double>(now - m_lastTickNs) / 1e6);
        m_lastTickNs = now;
        const QString status = dialog->findChild<QLabel*>(QStringLiteral("Label1"))->text();
        if (!m_abortWhen(status))
            return;
        m_pressed = true;
        QObject::connect(dialog, &QDialog::finished,
                         [this] { abortToClosedMs = static_cast<double>(sinceAbort.nsecsElapsed()) / 1e6; });
        sinceAbort.start();
        dialog->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    }

    std::function<bool(const QString&)> m_abortWhen;
    QTimer m_tick;
    QElapsedTimer m_clock = [] {
        QElapsedTimer clock;
        clock.start();
        return clock;
    }();
    qint64 m_lastTickNs = -1;
    bool m_pressed = false;
};

struct Figures {
    std::vector<double> values;

    void print(const char* what) const
    {
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        std::printf("  %-58s min %7.2f  median %7.2f  max %7.2f ms\n", what, sorted.front(),
                    sorted[sorted.size() / 2], sorted.back());
    }
};

void setAddress(const QString& address)
{
    stats::SettingsStore::instance().setSettingValue(stats::WebUpdateUrl, address);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("ZOREL_SOURCE_DIR"))
        qputenv("ZOREL_SOURCE_DIR", ZOREL_SOURCE_TREE);
    QApplication application(argc, argv);
    const int rounds = std::max(1, argc > 1 ? QByteArray(argv[1]).toInt() : 10);

    // The figures are about the dialog, not about this machine's proxy.
    platform::FakeSystemProxy proxy;
    const platform::ScopedService<platform::SystemProxy> proxyService(proxy);
    const TestHttpServer server;

    Figures abortToClosed;
    Figures abortToRunEnded;
    Figures gapWhileStalled;
    Figures gapWhileStreaming;
    for (int round = 0; round < rounds; ++round) {
        // A server that takes the request and never answers; Abort once it has been waited on for a second.
        setAddress(server.url(QStringLiteral("/hang")));
        QElapsedTimer located;
        ProgressWatch stalled([&located](const QString& status) {
            if (status != kLocated)
                return false;
            if (!located.isValid())
                located.start();
            return located.elapsed() >= 1000;
        });
        dialogs::runInteractiveWebUpdate(nullptr);
        abortToRunEnded.values.push_back(static_cast<double>(stalled.sinceAbort.nsecsElapsed()) / 1e6);
        abortToClosed.values.push_back(stalled.abortToClosedMs);
        gapWhileStalled.values.push_back(stalled.largestGapMs);

        // A body that streams in without end, until it passes the 1 MiB limit and the transfer fails.
        setAddress(server.url(QStringLiteral("/endless?pause=0.005")));
        ProgressWatch streaming(
            [](const QString& status) { return status.startsWith(QStringLiteral("Try again later: ")); });
        dialogs::runInteractiveWebUpdate(nullptr);
        gapWhileStreaming.values.push_back(streaming.largestGapMs);
    }

    std::printf("web update progress dialog, %d rounds (target: under 100 ms each)\n", rounds);
    abortToClosed.print("Abort pressed -> dialog closed (server never answers)");
    abortToRunEnded.print("Abort pressed -> run ended, transfer thread joined");
    gapWhileStalled.print("largest event-loop gap, 1 ms timer, server stalled 1 s");
    gapWhileStreaming.print("largest event-loop gap, 1 ms timer, 1 MiB streaming in");
    return 0;
}
