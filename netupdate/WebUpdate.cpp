#include "WebUpdate.h"

#include "InternetUtils.h"
#include "StatsFile.h"
#include "WebUpdateError.h"
#include "platform/files/RegularFile.h"
#include "stats/SettingsStore.h"

namespace netupdate {

namespace {

bool isLocalFileAddress(const QString& address)
{
    // Only "c" upper-cases to "C", so full Unicode upper-casing agrees with upper-casing ASCII letters only.
    return address.left(3).toUpper() == QLatin1String("C:\\");
}

// Drive C is the root folder.
QString localPathOf(const QString& address)
{
    QString path = address.mid(2);
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

QByteArray readLocalFile(const QString& address, qint64 maxSize)
{
    const QString path = localPathOf(address);
    // The address may come from a downloaded file, so a device or a pipe, which could block or never
    // end, is refused like a missing file.
    const platform::FileContent file = platform::readRegularFile(path, maxSize);
    if (file.state == platform::FileContent::State::Missing)
        throw WebUpdateError(QStringLiteral("The file %1 does not exist").arg(path));
    if (file.state == platform::FileContent::State::Unreadable)
        throw WebUpdateError(QStringLiteral("The file %1 cannot be read: %2").arg(path, file.error));
    return file.bytes;
}

QByteArray fetchAutomatically(const QString& address, const WebUpdateOptions& options)
{
    if (!IsInternetConnected())
        return {};
    HttpClient client;
    PrepareWebFetch(client, address, options.Limits);
    const std::stop_callback abortOnStop(options.Stop, [&client] { client.Abort(); });
    return client.Get();
}

std::optional<QByteArray> fetchContent(bool automatic, const QString& address,
                                       const WebUpdateOptions& options)
{
    if (isLocalFileAddress(address))
        return readLocalFile(address, options.Limits.MaxBodySize);
    if (automatic)
        return fetchAutomatically(address, options);
    if (options.Front != nullptr)
        return options.Front->FetchWithProgress();
    return std::nullopt;
}

} // namespace

void PrepareWebFetch(HttpClient& client, const QString& address, const TransferLimits& limits)
{
    client.setProxy(GetSystemHttpProxy());
    client.setNoProxy(GetSystemProxyBypass());
    client.setUrl(address);
    client.setLimits(limits);
}

bool WebUpdate(bool automatic, const WebUpdateOptions& options)
{
    const QString address = stats::SettingsStore::instance().settingValue(stats::WebUpdateUrl);
    std::optional<QByteArray> content;
    try {
        content = fetchContent(automatic, address, options);
    } catch (const std::exception&) {
        // The automatic run stays silent; the interactive one has shown the text in its progress dialog.
        return false;
    }
    if (!content)
        return false;
    ApplyStatsFile(*content);
    if (!automatic && options.Front != nullptr)
        options.Front->ShowAnnouncement();
    return true;
}

} // namespace netupdate
