#pragma once

#include "Application.h"

#include <QMutex>

namespace platform {

// X11 has no separate taskbar window for the process; only the title is kept, for the window manager's use.
class LinuxApplication final : public Application {
public:
    QString title() const override;
    void setTitle(const QString& title) override;
    void setTaskbarWindowVisible(bool) override {}

private:
    mutable QMutex m_mutex;
    QString m_title;
};

} // namespace platform
