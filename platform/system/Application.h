#pragma once

#include <QString>

namespace platform {

// The application object's system-facing parts: its title and its own taskbar window.
class Application {
public:
    virtual ~Application() = default;
    virtual QString title() const = 0;
    virtual void setTitle(const QString& title) = 0;
    virtual void setTaskbarWindowVisible(bool visible) = 0;
};

} // namespace platform
