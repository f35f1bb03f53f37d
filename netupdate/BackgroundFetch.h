#pragma once

#include "HttpClient.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <thread>

namespace netupdate {

// One GET on a thread of its own, for a window that has to stay live while the transfer waits. It reports
// by signals on the thread that created it. Destroying it aborts the transfer and waits for the thread, so
// nothing outlives it.
class BackgroundFetch final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BackgroundFetch)

public:
    explicit BackgroundFetch(QObject* parent = nullptr);
    ~BackgroundFetch() override;

    // Set up before start(); its session-connected handler belongs to this object.
    HttpClient& client() { return m_client; }
    // Runs the GET; once only.
    void start();
    // Callable at any time: a running GET fails at once with HttpClient::AbortedText.
    void Abort();

signals:
    void connected();
    void succeeded(const QByteArray& body);
    void failed(const QString& text);

private:
    void fetch();

    HttpClient m_client;
    std::thread m_thread;
};

} // namespace netupdate
