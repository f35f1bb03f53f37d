#include "WebUpdate.h"

#include "InternetUtils.h"
#include "StatsFile.h"
#include "WebFetch.h"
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

// The interactive fetch keeps the connection time limit and the size limit.
constexpr TransferLimits kInteractiveLimits{TransferLimits{}.ConnectTimeout,
                                            std::chrono::milliseconds::zero(), TransferLimits{}.MaxBodySize};

QByteArray fetchAutomatically(const QString& address, const TransferLimits& limits, std::stop_token stop)
{
    if (!IsInternetConnected())
        return {};
    return fetchOverHttp(address, limits, std::move(stop));
}

std::optional<QByteArray> fetchWithProgress(const QString& address, const TransferLimits& limits,
                                            WebUpdateFront* front)
{
    if (front == nullptr)
        return std::nullopt;
    WebFetch fetch(address, limits);
    front->ShowProgress(fetch);
    return fetch.body();
}

std::optional<QByteArray> fetchContent(bool automatic, const QString& address,
                                       const WebUpdateOptions& options)
{
    const TransferLimits limits = options.Limits.value_or(automatic ? TransferLimits{} : kInteractiveLimits);
    if (isLocalFileAddress(address))
        return readLocalFile(address, limits.MaxBodySize);
    if (automatic)
        return fetchAutomatically(address, limits, options.Stop);
    return fetchWithProgress(address, limits, options.Front);
}

} // namespace

bool WebUpdate(bool automatic, const WebUpdateOptions& options)
{
    const QString address = stats::SettingsStore::instance().settingValue(stats::WebUpdateUrl);
    std::optional<QByteArray> content;
    try {
        content = fetchContent(automatic, address, options);
    } catch (const std::exception&) {
        // Nothing is shown here: the interactive run has told its front why a transfer failed, and a
        // local file that cannot be read shows nothing.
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
