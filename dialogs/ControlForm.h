#pragma once

#include "StatsFileExporter.h"
#include "stats/SettingsStore.h"

#include <QDialog>
#include <QPointer>

#include <array>
#include <memory>

class QKeyEvent;
class QShowEvent;

namespace controls {
class FocusGuard;
class MaskedEdit;
} // namespace controls

namespace netupdate {
class FtpUpload;
struct FtpUploadRequest;
} // namespace netupdate

namespace Ui {
class TControlForm;
}

namespace dialogs {

// The settings dialog, "ZOREL Film Stats - Control Panel". It edits the eleven settings, the three options
// and the FTP fields of the settings store in memory; the store writes them when the program ends.
//
// The options and the settings reach the store only through Apply (the Apply and OK buttons); the FTP
// fields whenever the dialog closes, whichever way. The FTP password never reaches the store. A fourth tab,
// "Web Update", stays hidden until the hidden word is typed anywhere in the dialog; it writes the statistics
// file from the edits and uploads it by FTP.
//
// The controls, their places, captions, fonts and tab order are the form ControlForm.ui; the class holds
// what they do.
class TControlForm final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TControlForm)

public:
    // Throws std::logic_error when a setting has no edit.
    explicit TControlForm(QWidget* parent = nullptr);
    ~TControlForm() override;

    // Copies the options and the eleven edits into the store, each text exactly as its edit shows it.
    void Apply();

    // Every way of closing ends here: OK, Cancel, Esc and the close box. An upload under way is aborted.
    void done(int result) override;
    // In the middle of the screen.
    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void connectButtons();
    // The About box, modal over the dialog; the focus goes back to OK.
    void showAbout();
    // Fetches and applies the statistics file of the address the dialog shows, with the progress and the
    // announcement modal over the dialog; the dialog shows what it brought. The focus goes back to OK.
    void runWebUpdate();
    void setUpTabs();
    // Finds each setting's edit by its name and gives it its mask.
    void bindSettingEdits();
    void guardEdits();

    // The loading step: the edits, the check boxes and the FTP edits from the store, the film page in front.
    void loadSettings();
    void restoreDefaults(stats::SettingIndex first, stats::SettingIndex last);
    void revealWebUpdateTab();
    void saveFtpFields();
    // The eleven texts of the edits, applied or not, each as `read` gives it: MaskedEdit::value (the text
    // stored while the user has not changed it) or MaskedEdit::displayedText.
    stats::SettingTable editTexts(QString (controls::MaskedEdit::*read)() const) const;

    // BitBtn2: writes the statistics file where the user says; the first file written unlocks the FTP group.
    void exportStatsFile();
    // BitBtn5: sends the file of the last export with the FTP group's texts, off the user-interface thread.
    void uploadStatsFile();
    netupdate::FtpUploadRequest uploadRequest() const;
    void uploaded();
    void uploadFailed(const QString& text);
    void setUploadBusy(bool busy);
    // The dialogs' message box under the application's title, the text shown as it is.
    void showMessage(const QString& text, bool error);

    std::unique_ptr<Ui::TControlForm> m_ui;

    // The edit of each setting, by SettingIndex: the only link between the edits and the store.
    std::array<controls::MaskedEdit*, stats::SettingCount> SettingEdits{};

    controls::FocusGuard* m_focusGuard = nullptr;
    StatsFileExporter m_exporter;
    QPointer<netupdate::FtpUpload> m_upload;
};

} // namespace dialogs
