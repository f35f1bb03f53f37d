#include "BackgroundFetch.h"

namespace netupdate {

BackgroundFetch::BackgroundFetch(QObject* parent)
    : QObject(parent)
{
    // Queued to this object, so the handler runs on its thread, and a report still on its way when this
    // object goes is dropped with it.
    m_client.setOnSessionConnected(
        [this] { QMetaObject::invokeMethod(this, &BackgroundFetch::connected, Qt::QueuedConnection); });
}

BackgroundFetch::~BackgroundFetch()
{
    m_client.Abort();
    if (m_thread.joinable())
        m_thread.join();
}

void BackgroundFetch::start()
{
    m_thread = std::thread([this] { fetch(); });
}

void BackgroundFetch::Abort()
{
    m_client.Abort();
}

void BackgroundFetch::fetch()
{
    try {
        const QByteArray body = m_client.Get();
        QMetaObject::invokeMethod(
            this, [this, body] { emit succeeded(body); }, Qt::QueuedConnection);
    } catch (const std::exception& error) {
        // A WebUpdateError carries the text people see.
        QMetaObject::invokeMethod(
            this, [this, text = QString::fromUtf8(error.what())] { emit failed(text); },
            Qt::QueuedConnection);
    }
}

} // namespace netupdate
