#include "ControlForm.h"

#include "AboutBox.h"
#include "InteractiveWebUpdate.h"
#include "TypedKeys.h"
#include "controls/FocusGuard.h"
#include "controls/FormParts.h"
#include "controls/KeyPreview.h"
#include "controls/MaskedEdit.h"
#include "netupdate/FtpUpload.h"
#include "netupdate/StatsFileExport.h"
#include "platform/Service.h"
#include "platform/desktop/WebBrowser.h"
#include "platform/system/Application.h"
#include "stats/NumberText.h"
#include "ui_ControlForm.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMessageBox>
#include <QShowEvent>
#include <QTabBar>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace dialogs {

using controls::MaskedEdit;
using stats::SettingIndex;
using stats::SettingsStore;

namespace {

const QString kPeopleMask = QStringLiteral("!0,000,000,000;1;_");
const QString kDateMask = QStringLiteral("!00/00/0000;1;_");
const QString kGrowthMask = QStringLiteral("!00.00;1;_");

const QString kInvalidNumber = QStringLiteral("Please type in a valid number.");
const QString kInvalidDate = QStringLiteral("Please type in a valid date.");

// A changed figure with more digits than its mask has positions is kept as typed, so it must read as the
// saver reads it.
QString countRefusal(const QString& text)
{
    return stats::ParseDecimal(stats::StripCommas(text)) ? QString() : kInvalidNumber;
}

QString dateRefusal(const QString& text)
{
    return stats::ParseDate(text) ? QString() : kInvalidDate;
}

struct SettingEditBinding {
    SettingIndex index;
    QString objectName;
    // Empty for a plain edit.
    QString mask;
    controls::MaskedEdit::TextCheck unmaskedCheck;
};

const std::array<SettingEditBinding, stats::SettingCount> kSettingEditBindings = {{
    {stats::WorldPresentPeople, QStringLiteral("WorldPresentPeople"), kPeopleMask, countRefusal},
    {stats::WorldPresentDate, QStringLiteral("WorldPresentDate"), kDateMask, dateRefusal},
    {stats::WorldPresentRate, QStringLiteral("RateA"), {}, {}},
    {stats::WorldYearlyRateDecay, QStringLiteral("RateDecay"), {}, {}},
    {stats::ZorelPresentPeople, QStringLiteral("ZorelPresentPeople"), kPeopleMask, countRefusal},
    {stats::ZorelPresentDate, QStringLiteral("ZorelPresentDate"), kDateMask, dateRefusal},
    {stats::ZorelGrowthPerSecond, QStringLiteral("ZorelGrowthEdit"), kGrowthMask, countRefusal},
    {stats::ScreenSaverMsg, QStringLiteral("ScreenSaverMsg"), {}, {}},
    {stats::UpdateMsg, QStringLiteral("UpdateMsg"), {}, {}},
    {stats::UpdateUrl, QStringLiteral("UpdateWeb"), {}, {}},
    {stats::WebUpdateUrl, QStringLiteral("WebUpdateSrcEdit"), {}, {}},
}};

// The four captions fit the tab row without scroll buttons.
const QString kTabStyle = QStringLiteral("QTabBar::tab { padding: 3px 6px; }");
const QString kUploadDone = QStringLiteral("Done with ftp.");

const SettingEditBinding* bindingOf(int index)
{
    const auto* found = std::find_if(kSettingEditBindings.begin(), kSettingEditBindings.end(),
                                     [index](const SettingEditBinding& row) { return row.index == index; });
    return found == kSettingEditBindings.end() ? nullptr : found;
}

} // namespace

TControlForm::TControlForm(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TControlForm>())
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    m_ui->setupUi(this);
    controls::applyFontPixelSizes(*this);
    setUpTabs();
    connectButtons();
    bindSettingEdits();
    guardEdits();
    loadSettings();
    connect(new controls::KeyPreview(this), &controls::KeyPreview::typed, this, [this](const QString& text) {
        if (TypedKeys::process().append(text))
            revealWebUpdateTab();
    });
}

TControlForm::~TControlForm() = default;

// The tab row belongs to the tab widget, out of the form's reach.
void TControlForm::setUpTabs()
{
    QTabBar* tabRow = m_ui->pages->tabBar();
    tabRow->setStyleSheet(kTabStyle);
    // A click on a tab takes the focus, as a page control's does on the desktop the dialog was made for.
    tabRow->setFocusPolicy(Qt::StrongFocus);
    m_ui->pages->setTabVisible(m_ui->pages->indexOf(m_ui->WebUpdateSheet), false);
}

void TControlForm::connectButtons()
{
    connect(m_ui->OKButton, &QPushButton::clicked, this, [this] {
        // Alt+O presses OK without taking the focus from the edit, so the edit is asked here as a click asks
        // it.
        if (m_focusGuard->refusesToLeave())
            return;
        Apply();
        accept();
    });
    connect(m_ui->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->ApplyButton, &QPushButton::clicked, this, &TControlForm::Apply);
    connect(m_ui->AboutButton, &QPushButton::clicked, this, &TControlForm::showAbout);
    connect(m_ui->WebUpdateButton, &QPushButton::clicked, this, &TControlForm::runWebUpdate);
    struct Restore {
        QAbstractButton* button;
        SettingIndex first;
        SettingIndex last;
    };
    for (const Restore& restore :
         {Restore{m_ui->WorldDefaultButton, stats::WorldPresentPeople, stats::WorldYearlyRateDecay},
          Restore{m_ui->ZorelDefaultButton, stats::ZorelPresentPeople, stats::ZorelGrowthPerSecond},
          Restore{m_ui->MessageDefaultButton, stats::ScreenSaverMsg, stats::ScreenSaverMsg},
          Restore{m_ui->WebUpdateDefaultButton, stats::UpdateMsg, stats::WebUpdateUrl}}) {
        connect(restore.button, &QAbstractButton::clicked, this,
                [this, restore] { restoreDefaults(restore.first, restore.last); });
    }
    for (const auto& [button, index] : {std::pair{m_ui->BrowseSourceButton, stats::WebUpdateUrl},
                                        std::pair{m_ui->BrowseSiteButton, stats::UpdateUrl}}) {
        connect(button, &QAbstractButton::clicked, this, [this, index] {
            platform::service<platform::WebBrowser>().open(SettingEdits[index]->value());
        });
    }
    connect(m_ui->ExportButton, &QAbstractButton::clicked, this, &TControlForm::exportStatsFile);
    connect(m_ui->UploadButton, &QAbstractButton::clicked, this, &TControlForm::uploadStatsFile);
}

void TControlForm::showAbout()
{
    TAboutBox box(this);
    box.exec();
    m_ui->OKButton->setFocus();
}

// An edit that may not be left keeps the press from reaching the button, so what is applied here can always
// be applied.
void TControlForm::runWebUpdate()
{
    Apply();
    if (runInteractiveWebUpdate(this))
        loadSettings();
    m_ui->OKButton->setFocus();
}

void TControlForm::bindSettingEdits()
{
    for (int index = 0; index < stats::SettingCount; ++index) {
        const SettingEditBinding* binding = bindingOf(index);
        auto* edit = binding ? findChild<MaskedEdit*>(binding->objectName) : nullptr;
        if (!edit)
            throw std::logic_error("Statistic not associated with edit control.");
        edit->setEditMask(binding->mask);
        edit->setUnmaskedCheck(binding->unmaskedCheck);
        SettingEdits[index] = edit;
    }
}

void TControlForm::guardEdits()
{
    m_focusGuard = new controls::FocusGuard(this);
    for (MaskedEdit* edit : SettingEdits) {
        if (!edit->editMask().isEmpty())
            m_focusGuard->guard(edit, [edit] { return edit->leaveRefusal(); });
    }
    for (SettingIndex rate : {stats::WorldPresentRate, stats::WorldYearlyRateDecay}) {
        MaskedEdit* edit = SettingEdits[rate];
        m_focusGuard->guard(
            edit, [edit] { return stats::ParseDecimal(edit->value()) ? QString() : kInvalidNumber; });
    }
}

void TControlForm::loadSettings()
{
    const stats::SettingsData stored = SettingsStore::instance().snapshot();
    m_ui->pages->setCurrentWidget(m_ui->ZorelPage);
    for (int index = 0; index < stats::SettingCount; ++index)
        SettingEdits[index]->setValue(stored.SettingValues[index]);
    m_ui->AutoCheckBox->setChecked(stored.AutoWebUpdate != 0);
    m_ui->DisplayImageBox->setChecked(stored.DisplayImages != 0);
    m_ui->AllowMsgCheck->setChecked(stored.AllowMsgUpdate != 0);
    m_ui->FtpHostEdit->setValue(stored.Ftp.FtpHost);
    m_ui->FtpPortEdit->setValue(stored.Ftp.FtpPort);
    m_ui->FtpUserIDEdit->setValue(stored.Ftp.FtpUserID);
    m_ui->FTPDirEdit->setValue(stored.Ftp.FtpDir);
}

void TControlForm::Apply()
{
    SettingsStore::instance().modify([this](stats::SettingsData& stored) {
        stored.AutoWebUpdate = m_ui->AutoCheckBox->isChecked() ? 1 : 0;
        stored.DisplayImages = m_ui->DisplayImageBox->isChecked() ? 1 : 0;
        stored.AllowMsgUpdate = m_ui->AllowMsgCheck->isChecked() ? 1 : 0;
        stored.SettingValues = editTexts(&MaskedEdit::value);
    });
}

stats::SettingTable TControlForm::editTexts(QString (MaskedEdit::*read)() const) const
{
    stats::SettingTable texts;
    for (int index = 0; index < stats::SettingCount; ++index)
        texts[index] = (SettingEdits[index]->*read)();
    return texts;
}

// Only the edits change; the store takes them when the user applies.
void TControlForm::restoreDefaults(SettingIndex first, SettingIndex last)
{
    const SettingsStore& store = SettingsStore::instance();
    for (int index = first; index <= last; ++index)
        SettingEdits[index]->setValue(store.settingDefault(index));
}

void TControlForm::revealWebUpdateTab()
{
    m_ui->pages->setTabVisible(m_ui->pages->indexOf(m_ui->WebUpdateSheet), true);
    m_ui->pages->setCurrentWidget(m_ui->WebUpdateSheet);
}

void TControlForm::saveFtpFields()
{
    SettingsStore::instance().modify([this](stats::SettingsData& stored) {
        stored.Ftp.FtpHost = m_ui->FtpHostEdit->value();
        stored.Ftp.FtpPort = m_ui->FtpPortEdit->value();
        stored.Ftp.FtpUserID = m_ui->FtpUserIDEdit->value();
        stored.Ftp.FtpDir = m_ui->FTPDirEdit->value();
    });
}

void TControlForm::exportStatsFile()
{
    try {
        // The file holds a line a value: a line break in a value shows, and is written, as a blank.
        if (m_exporter.exportTexts(this, editTexts(&MaskedEdit::displayedText)))
            m_ui->ftpbox->setEnabled(true);
    } catch (const netupdate::ExportError& error) {
        showMessage(error.text(), true);
    }
}

void TControlForm::uploadStatsFile()
{
    auto* upload = new netupdate::FtpUpload(uploadRequest(), this);
    m_upload = upload;
    // Queued, so that a message box's event loop never runs inside one of the upload's own events, where
    // the deleteLater of its end could take effect under it.
    connect(upload, &netupdate::FtpUpload::uploaded, this, &TControlForm::uploaded, Qt::QueuedConnection);
    connect(upload, &netupdate::FtpUpload::failed, this, &TControlForm::uploadFailed, Qt::QueuedConnection);
    connect(upload, &netupdate::FtpUpload::finished, this, [this, upload] {
        setUploadBusy(false);
        upload->deleteLater();
    });
    setUploadBusy(true);
    upload->start();
}

netupdate::FtpUploadRequest TControlForm::uploadRequest() const
{
    return {m_ui->FtpHostEdit->value(),    m_ui->FtpPortEdit->value(), m_ui->FtpUserIDEdit->value(),
            m_ui->FTPPasswordEdit->text(), m_ui->FTPDirEdit->value(),  m_exporter.path()};
}

// The session stays open while people read that the file arrived; QUIT follows their OK. A dialog that has
// closed shows nothing more of its upload.
void TControlForm::uploaded()
{
    if (isVisible())
        showMessage(kUploadDone, false);
    if (m_upload)
        m_upload->closeSession();
}

void TControlForm::uploadFailed(const QString& text)
{
    if (isVisible())
        showMessage(text, true);
}

void TControlForm::setUploadBusy(bool busy)
{
    m_ui->UploadButton->setEnabled(!busy);
    if (busy)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

void TControlForm::showMessage(const QString& text, bool error)
{
    QMessageBox box(error ? QMessageBox::Critical : QMessageBox::NoIcon,
                    platform::service<platform::Application>().title(), text, QMessageBox::Ok, this);
    // A server's reply is shown as the server sent it, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void TControlForm::done(int result)
{
    // The upload ends with its thread when the dialog is freed at the latest.
    if (m_upload)
        m_upload->abort();
    saveFtpFields();
    QDialog::done(result);
}

void TControlForm::setVisible(bool visible)
{
    // Before Qt places a dialog without an owner off the middle by a window frame it guesses.
    if (visible)
        controls::centreOnScreen(*this);
    QDialog::setVisible(visible);
}

// Enter presses the button that has the focus, as on the desktop the dialog was made for.
void TControlForm::keyPressEvent(QKeyEvent* event)
{
    auto* button = qobject_cast<QAbstractButton*>(focusWidget());
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && button &&
        !button->isCheckable()) {
        button->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TControlForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        platform::service<platform::Application>().setTaskbarWindowVisible(false);
}

} // namespace dialogs
