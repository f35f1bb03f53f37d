#pragma once

#include "BackgroundWorker.h"
#include "HttpClient.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <stop_token>

namespace netupdate {

// Fetches a web address through the system's proxy, leaving out the hosts of its bypass list, on the
// calling thread. A stop request aborts the transfer; onConnected runs on this thread whenever a connection
// to the server or to the proxy is made. Throws a failure in the text people see.
QByteArray fetchOverHttp(const QString& address, const TransferLimits& limits, std::stop_token stop,
                         std::function<void()> onConnected = {});

// The interactive web update's transfer, for a front that shows its progress: the front starts it once
// its progress is on screen, is told what happens, and aborts it when it closes. The transfer runs on a
// worker; the reports arrive on the thread that made this object, and none after abort().
class WebFetch final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WebFetch)

public:
    WebFetch(QString address, const TransferLimits& limits);

    // Once only.
    void start();
    void abort();
    // The body once done() has been told.
    const std::optional<QByteArray>& body() const { return m_body; }

signals:
    void connecting();
    void connected();
    void failed(const QString& text);
    void done();

private:
    void run(std::stop_token stop);
    void tell(std::function<void()> report);

    const QString m_address;
    const TransferLimits m_limits;
    std::optional<QByteArray> m_body;
    bool m_aborted = false;
    BackgroundWorker m_worker;
};

} // namespace netupdate
