#pragma once

#include <QPoint>

namespace platform {

// The system cursor: a display counter (the cursor shows while it is 0 or more) and a position.
class Cursor {
public:
    virtual ~Cursor() = default;
    // Adds 1 (show) or subtracts 1 (hide) and returns the new count.
    virtual int showCursor(bool show) = 0;
    virtual QPoint position() = 0;
    virtual void setPosition(const QPoint& position) = 0;
};

} // namespace platform
