#pragma once

#include "Cursor.h"

namespace platform {

// X11 has no display counter; one is kept here, and below 0 the program's windows show a blank cursor.
class QtCursor final : public Cursor {
public:
    int showCursor(bool show) override;
    QPoint position() override;
    void setPosition(const QPoint& position) override;

private:
    int m_count = 0;
};

} // namespace platform
