#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace platform {

// The system's file-save dialog.
class SaveFileDialog {
public:
    struct Options {
        // Added to a name chosen without one.
        QString DefaultSuffix;
        // The folder the dialog opens in and the name it proposes.
        QString InitialPath;
    };

    virtual ~SaveFileDialog() = default;
    // The full path chosen, or nothing when the user cancels. There is no file-type filter, and choosing an
    // existing file replaces it without a question.
    virtual std::optional<QString> choose(QWidget* parent, const Options& options) = 0;
};

} // namespace platform
