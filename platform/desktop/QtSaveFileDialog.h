#pragma once

#include "SaveFileDialog.h"

namespace platform {

// Qt's file dialog, which is the desktop's own where the platform theme offers one.
class QtSaveFileDialog final : public SaveFileDialog {
public:
    std::optional<QString> choose(QWidget* parent, const Options& options) override;
};

} // namespace platform
