/*
 * Shows Qt's file dialog in save mode, returns the path the user picks, and registers a
 * QtSaveFileDialog as the real SaveFileDialog service.
 */
#include "QtSaveFileDialog.h"

#include "Service.h"

#include <QFileDialog>
#include <QFileInfo>

namespace platform {

std::optional<QString> QtSaveFileDialog::choose(QWidget* parent, const Options& options)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Overwriting is not confirmed, so picking an existing file returns its path at once.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(options.DefaultSuffix);
    const QFileInfo initial(options.InitialPath);
    dialog.setDirectory(initial.absolutePath());
    dialog.selectFile(initial.fileName());
    // A cancelled dialog, or an accepted one with nothing selected, yields nothing; otherwise the
    // first selected path is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

template <>
SaveFileDialog& realService<SaveFileDialog>()
{
    static QtSaveFileDialog dialog;
    return dialog;
}

} // namespace platform
