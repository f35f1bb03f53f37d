/*
 * Shows the settings dialog's web update to the user: runInteractiveWebUpdate hands
 * netupdate::WebUpdate a front that opens the progress and announcement dialogs modally.
 */
#include "InteractiveWebUpdate.h"

#include "UpdateMsgForm.h"
#include "WebUpdateProgressForm.h"
#include "stats/SettingsStore.h"

namespace dialogs {

InteractiveWebUpdateFront::InteractiveWebUpdateFront(QWidget* parent)
    : m_parent(parent)
{}

void InteractiveWebUpdateFront::ShowProgress(netupdate::WebFetch& fetch)
{
    TWebUpdateProgressForm progress(fetch, m_parent);
    progress.exec();
}

void InteractiveWebUpdateFront::ShowAnnouncement()
{
    const stats::SettingsStore& store = stats::SettingsStore::instance();
    TUpdateMsgForm announcement(m_parent);
    // Shows the store's UpdateMsg and UpdateUrl defaults, not the texts in the settings dialog's
    // edits.
    announcement.setAnnouncement(store.settingDefault(stats::UpdateMsg),
                                 store.settingDefault(stats::UpdateUrl));
    announcement.exec();
}

bool runInteractiveWebUpdate(QWidget* parent)
{
    // The front lives on this stack frame, so WebUpdate can use it only during this call.
    InteractiveWebUpdateFront front(parent);
    netupdate::WebUpdateOptions options;
    options.Front = &front;
    return netupdate::WebUpdate(false, options);
}

} // namespace dialogs
