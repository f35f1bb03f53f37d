#pragma once

#include "netupdate/WebUpdate.h"

class QWidget;

namespace dialogs {

// The interactive web update's dialogs: the progress of the fetch, then the announcement, each modal over
// the parent.
class InteractiveWebUpdateFront final : public netupdate::WebUpdateFront {
public:
    explicit InteractiveWebUpdateFront(QWidget* parent);

    void ShowProgress(netupdate::WebFetch& fetch) override;
    void ShowAnnouncement() override;

private:
    QWidget* m_parent;
};

// The settings dialog's "Web Update": fetches the statistics file that WebUpdateUrl names with the progress
// dialog (a "C:\" file without it), applies it, and announces the stored UpdateMsg and UpdateUrl defaults.
// True when the file was applied; false when it could not be had or the progress dialog was aborted or
// closed, and then no setting has changed. Main thread only.
bool runInteractiveWebUpdate(QWidget* parent);

} // namespace dialogs
