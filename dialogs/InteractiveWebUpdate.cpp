#include "InteractiveWebUpdate.h"

#include "UpdateMsgForm.h"
#include "WebUpdateProgressForm.h"
#include "stats/SettingsStore.h"

namespace dialogs {

InteractiveWebUpdateFront::InteractiveWebUpdateFront(QWidget* parent, const netupdate::TransferLimits& limits)
    : m_parent(parent)
    , m_limits(limits)
{}

std::optional<QByteArray> InteractiveWebUpdateFront::FetchWithProgress()
{
    TWebUpdateProgressForm progress(m_limits, m_parent);
    if (progress.exec() != QDialog::Accepted)
        return std::nullopt;
    return progress.body();
}

void InteractiveWebUpdateFront::ShowAnnouncement()
{
    const stats::SettingsStore& store = stats::SettingsStore::instance();
    TUpdateMsgForm announcement(m_parent);
    announcement.setAnnouncement(store.settingDefault(stats::UpdateMsg),
                                 store.settingDefault(stats::UpdateUrl));
    announcement.exec();
}

bool runInteractiveWebUpdate(QWidget* parent)
{
    InteractiveWebUpdateFront front(parent, netupdate::InteractiveLimits);
    netupdate::WebUpdateOptions options;
    options.Limits = netupdate::InteractiveLimits;
    options.Front = &front;
    return netupdate::WebUpdate(false, options);
}

} // namespace dialogs
