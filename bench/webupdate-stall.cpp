// Largest gap between the main thread's 20 ms ticks while an automatic web update waits on a server that
// stalls, beside the same figure without a worker. Usage: webupdate-stall [stall seconds, default 20]

#include "netupdate/WebStatThread.h"
#include "platform/Service.h"
#include "platform/fakes/FakeInternet.h"
#include "stats/SettingsStore.h"
#include "tests/netupdate/TestServers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

// Runs the event loop for the given time with a 20 ms timer standing in for the counter timer.
double largestTickGapMs(int durationMs)
{
    QEventLoop loop;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(20);
    QElapsedTimer clock;
    qint64 lastTickNs = 0;
    qint64 largestGapNs = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 nowNs = clock.nsecsElapsed();
        largestGapNs = std::max(largestGapNs, nowNs - lastTickNs);
        lastTickNs = nowNs;
    });
    QTimer::singleShot(durationMs, &loop, &QEventLoop::quit);
    clock.start();
    tick.start();
    loop.exec();
    return static_cast<double>(largestGapNs) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const int stallSeconds = argc > 1 ? QByteArray(argv[1]).toInt() : 20;
    if (qEnvironmentVariableIsEmpty("ZOREL_SOURCE_DIR"))
        qputenv("ZOREL_SOURCE_DIR", ZOREL_SOURCE_TREE);
    qunsetenv("http_proxy");
    qunsetenv("HTTP_PROXY");

    // The figure is about the worker thread, not about this machine's network.
    platform::FakeNetworkConnection network;
    platform::FakeSystemProxy proxy;
    const platform::ScopedService<platform::NetworkConnection> networkService(network);
    const platform::ScopedService<platform::SystemProxy> proxyService(proxy);
    const TestHttpServer server;
    server.writeFile(QStringLiteral("webstats.txt"), "ZorelPresentPeople=3,500,000,000\r\n");
    stats::SettingsStore::instance().setSettingValue(
        stats::WebUpdateUrl, server.url(QStringLiteral("/slow/%1/webstats.txt").arg(stallSeconds)));

    const double withoutWorker = largestTickGapMs(stallSeconds * 1000);
    bool completed = false;
    netupdate::StartWebStatThread(&application, [&completed] { completed = true; });
    // Stops just before the server answers, so the whole window is spent waiting.
    const double withWorker = largestTickGapMs(stallSeconds * 1000 - 200);
    netupdate::StopAllWebStatThreads();

    std::printf("largest gap between 20 ms ticks over %d s\n", stallSeconds);
    std::printf("  without a worker:                          %7.2f ms\n", withoutWorker);
    std::printf("  while a worker waits on a stalled server:  %7.2f ms\n", withWorker);
    std::printf("  difference:                                %7.2f ms (must stay within 10 ms)\n",
                withWorker - withoutWorker);
    std::printf("  worker still waiting at the end:           %s\n", completed ? "no" : "yes");
    return 0;
}
