/*
 * Runs one HTTP GET on a worker thread and turns its outcome into signals. fetchOverHttp sets up
 * an HttpClient with the system proxy, the bypass list, the address and the limits, and ties the
 * stop token to Abort. start emits connecting and hands run to the worker. run routes connected,
 * done or failed back through tell, which drops any report once abort() has set m_aborted.
 */
#include "WebFetch.h"

#include "InternetUtils.h"

namespace netupdate {

QByteArray fetchOverHttp(const QString& address, const TransferLimits& limits, std::stop_token stop,
                         std::function<void()> onConnected)
{
    HttpClient client;
    client.setProxy(GetSystemHttpProxy());
    client.setNoProxy(GetSystemProxyBypass());
    client.setUrl(address);
    client.setLimits(limits);
    client.setOnSessionConnected(std::move(onConnected));
    // The callback lives until Get returns, so a stop request during the transfer aborts the
    // client, and no later stop can reach it once this scope ends.
    const std::stop_callback abortOnStop(stop, [&client] { client.Abort(); });
    return client.Get();
}

WebFetch::WebFetch(QString address, const TransferLimits& limits)
    : m_address(std::move(address))
    , m_limits(limits)
{}

void WebFetch::start()
{
    emit connecting();
    m_worker.start([this](std::stop_token stop) { run(stop); });
}

void WebFetch::abort()
{
    m_aborted = true;
    m_worker.abort();
}

void WebFetch::run(std::stop_token stop)
{
    try {
        QByteArray body =
            fetchOverHttp(m_address, m_limits, stop, [this] { tell([this] { emit connected(); }); });
        // m_body is written only inside the report, so body() is already set when done() is
        // emitted.
        tell([this, body = std::move(body)] {
            m_body = body;
            emit done();
        });
    } catch (const std::exception& error) {
        // A WebUpdateError carries the text people see.
        tell([this, text = QString::fromUtf8(error.what())] { emit failed(text); });
    }
}

// A report that comes after an abort is dropped: the front that asked for it has closed.
void WebFetch::tell(std::function<void()> report)
{
    m_worker.report([this, report = std::move(report)] {
        if (!m_aborted)
            report();
    });
}

} // namespace netupdate
