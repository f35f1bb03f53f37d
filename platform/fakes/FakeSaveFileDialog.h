#pragma once

#include "platform/desktop/SaveFileDialog.h"

#include <QList>

namespace platform {

// Gives the answer set beforehand, without showing anything, and records what it was asked.
class FakeSaveFileDialog final : public SaveFileDialog {
public:
    std::optional<QString> choose(QWidget* /*parent*/, const Options& options) override
    {
        asked.append(options);
        return answer;
    }

    std::optional<QString> answer; // nothing: the user cancels
    QList<Options> asked;
};

} // namespace platform
