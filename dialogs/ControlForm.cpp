#include "ControlForm.h"

#include "AboutBox.h"
#include "InteractiveWebUpdate.h"
#include "TypedKeys.h"
#include "controls/EtchedGroupBox.h"
#include "controls/FocusGuard.h"
#include "controls/FormParts.h"
#include "controls/KeyPreview.h"
#include "controls/MaskedEdit.h"
#include "controls/QenHotLabel.h"
#include "netupdate/FtpUpload.h"
#include "netupdate/StatsFileExport.h"
#include "platform/Service.h"
#include "platform/desktop/WebBrowser.h"
#include "platform/system/Application.h"
#include "resources/Pictures.h"
#include "stats/NumberText.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <stdexcept>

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
// MS Sans Serif of the masked edits.
constexpr int kMaskedEditFontHeight = 13;
// Arial 9 pt of the captioned restore buttons.
constexpr int kRestoreCaptionHeight = 12;

const SettingEditBinding* bindingOf(int index)
{
    const auto* found = std::find_if(kSettingEditBindings.begin(), kSettingEditBindings.end(),
                                     [index](const SettingEditBinding& row) { return row.index == index; });
    return found == kSettingEditBindings.end() ? nullptr : found;
}

QGroupBox* groupBox(QWidget* parent, const QString& title, const QRect& geometry)
{
    auto* group = new controls::EtchedGroupBox(title, parent);
    group->setGeometry(geometry);
    return group;
}

QCheckBox* checkBox(QWidget* parent, const QString& objectName, const QString& text, const QRect& geometry)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(objectName);
    box->setGeometry(geometry);
    return box;
}

// No button is the dialog's default, so Enter in an edit presses none.
QPushButton* pushButton(QWidget* parent, const QString& objectName, const QString& text,
                        const QRect& geometry)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    button->setGeometry(geometry);
    return button;
}

QWidget* tabPage(QTabWidget* tabs, const QString& objectName, const QString& title)
{
    auto* page = new QWidget;
    page->setObjectName(objectName);
    tabs->addTab(page, title);
    return page;
}

} // namespace

TControlForm::TControlForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ControlForm"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    controls::setUpDialog(*this, QStringLiteral("ZOREL Film Stats - Control Panel"), {396, 376});

    // Made in the order of the tab key: the buttons, the tabs, the check boxes.
    buildButtons();
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(8, 7, 377, 313);
    PageControl1->tabBar()->setStyleSheet(kTabStyle);
    // A click on a tab takes the focus, as a page control's does on the desktop the dialog was made for.
    PageControl1->tabBar()->setFocusPolicy(Qt::StrongFocus);
    buildWorldPage();
    buildZorelPage();
    buildMessagePage();
    buildWebUpdatePage();
    PageControl1->setTabVisible(PageControl1->indexOf(WebUpdateSheet), false);
    buildOptions();

    bindSettingEdits();
    guardEdits();
    loadSettings();
    connect(new controls::KeyPreview(this), &controls::KeyPreview::typed, this, [this](const QString& text) {
        if (TypedKeys::process().append(text))
            revealWebUpdateTab();
    });
}

TControlForm::~TControlForm() = default;

void TControlForm::buildButtons()
{
    OKButton = pushButton(this, QStringLiteral("OKButton"), QStringLiteral("&OK"), {312, 344, 70, 25});
    CancelButton =
        pushButton(this, QStringLiteral("CancelButton"), QStringLiteral("Cancel"), {237, 344, 70, 25});
    ApplyButton =
        pushButton(this, QStringLiteral("ApplyButton"), QStringLiteral("Apply"), {161, 344, 70, 25});
    AboutButton = pushButton(this, QStringLiteral("Button1"), QStringLiteral("About..."), {86, 344, 70, 25});
    WebUpdateButton =
        pushButton(this, QStringLiteral("Button2"), QStringLiteral("Web Update"), {10, 344, 70, 25});
    connect(OKButton, &QPushButton::clicked, this, [this] {
        // Alt+O presses OK without taking the focus from the edit, so the edit is asked here as a click asks
        // it.
        if (m_focusGuard->refusesToLeave())
            return;
        Apply();
        accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ApplyButton, &QPushButton::clicked, this, &TControlForm::Apply);
    connect(AboutButton, &QPushButton::clicked, this, &TControlForm::showAbout);
    connect(WebUpdateButton, &QPushButton::clicked, this, &TControlForm::runWebUpdate);
}

void TControlForm::showAbout()
{
    TAboutBox box(this);
    box.exec();
    OKButton->setFocus();
}

// An edit that may not be left keeps the press from reaching the button, so what is applied here can always
// be applied.
void TControlForm::runWebUpdate()
{
    Apply();
    if (runInteractiveWebUpdate(this))
        loadSettings();
    OKButton->setFocus();
}

void TControlForm::buildWorldPage()
{
    using controls::autoSizeCaption;
    TabSheet1 = tabPage(PageControl1, QStringLiteral("TabSheet1"), QStringLiteral("World Population"));
    QGroupBox* start = groupBox(TabSheet1, QStringLiteral("Starting Point"), {7, 7, 145, 121});
    autoSizeCaption(start, QStringLiteral("Number of People:"), {7, 20});
    settingEdit(start, stats::WorldPresentPeople, {15, 35, 121, 24});
    autoSizeCaption(start, QStringLiteral("Date:"), {7, 75});
    settingEdit(start, stats::WorldPresentDate, {15, 90, 121, 24});

    QGroupBox* rate = groupBox(TabSheet1, QStringLiteral("Percent Rate Growth"), {161, 7, 145, 121});
    autoSizeCaption(rate, QStringLiteral("Initial:"), {7, 20});
    settingEdit(rate, stats::WorldPresentRate, {15, 35, 121, 22});
    autoSizeCaption(rate, QStringLiteral("Yearly Decay:"), {7, 75});
    settingEdit(rate, stats::WorldYearlyRateDecay, {16, 90, 121, 22});

    WorldDefaultButton = defaultButton(controls::pictureButton(TabSheet1, QStringLiteral("BitBtn1"),
                                                               pictures::RestoreDefaults, {312, 16, 49, 113}),
                                       stats::WorldPresentPeople, stats::WorldYearlyRateDecay);
    WorldMapImage =
        controls::picture(TabSheet1, QStringLiteral("Image1"), pictures::WorldMap, {64, 149, 245, 124});
}

void TControlForm::buildZorelPage()
{
    using controls::autoSizeCaption;
    ZorelPage = tabPage(PageControl1, QStringLiteral("ZorelPage"), QStringLiteral("ZOREL Film Viewers"));
    QGroupBox* latest = groupBox(ZorelPage, QStringLiteral("Latest Statistic"), {7, 7, 145, 103});
    autoSizeCaption(latest, QStringLiteral("Number of People:"), {7, 15});
    settingEdit(latest, stats::ZorelPresentPeople, {15, 30, 121, 24});
    autoSizeCaption(latest, QStringLiteral("Date:"), {7, 56});
    settingEdit(latest, stats::ZorelPresentDate, {15, 71, 121, 24});

    QGroupBox* growth = groupBox(ZorelPage, QStringLiteral("Rate of Growth"), {161, 7, 145, 103});
    auto* perSecond =
        new QLabel(QStringLiteral("Number of People Seeing \u201cZOREL\u201d Every Second:"), growth);
    perSecond->setTextFormat(Qt::PlainText);
    perSecond->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    perSecond->setWordWrap(true);
    perSecond->setGeometry(7, 24, 117, 48);
    settingEdit(growth, stats::ZorelGrowthPerSecond, {15, 67, 121, 24});

    ZorelDefaultButton = defaultButton(controls::pictureButton(ZorelPage, QStringLiteral("BitBtn4"),
                                                               pictures::RestoreDefaults, {312, 16, 49, 94}),
                                       stats::ZorelPresentPeople, stats::ZorelGrowthPerSecond);
    ScreeningImage =
        controls::picture(ZorelPage, QStringLiteral("Image3"), pictures::Screening, {52, 120, 200, 161});
}

void TControlForm::buildMessagePage()
{
    TabSheet5 = tabPage(PageControl1, QStringLiteral("TabSheet5"), QStringLiteral("Message"));
    controls::autoSizeCaption(TabSheet5, QStringLiteral("Screen Saver Message:"), {8, 24});
    settingEdit(TabSheet5, stats::ScreenSaverMsg, {16, 40, 337, 22});
    AllowMsgCheck = checkBox(TabSheet5, QStringLiteral("AllowMsgCheck"),
                             QStringLiteral("Change message with Web Update"), {82, 71, 207, 17});
    MessageDefaultButton =
        defaultButton(controls::pictureButton(TabSheet5, QStringLiteral("BitBtn3"), pictures::Restore,
                                              {120, 204, 145, 44}, QStringLiteral("Restore Default Value"),
                                              controls::sansFont(kRestoreCaptionHeight)),
                      stats::ScreenSaverMsg, stats::ScreenSaverMsg);
}

void TControlForm::buildWebUpdatePage()
{
    using controls::autoSizeCaption;
    WebUpdateSheet = tabPage(PageControl1, QStringLiteral("WebUpdateSheet"), QStringLiteral("Web Update"));
    autoSizeCaption(WebUpdateSheet, QStringLiteral("Where to update from:"), {5, 1});
    settingEdit(WebUpdateSheet, stats::WebUpdateUrl, {18, 17, 313, 22});
    BrowseSourceButton =
        browserButton(WebUpdateSheet, QStringLiteral("SpeedButton2"), stats::WebUpdateUrl, {330, 16, 25, 25});
    autoSizeCaption(WebUpdateSheet, QStringLiteral("Message to show after Web Update:"), {7, 47});
    settingEdit(WebUpdateSheet, stats::UpdateMsg, {15, 63, 337, 22});
    autoSizeCaption(WebUpdateSheet, QStringLiteral("Suggested Web site to view after Web Update:"), {10, 94});
    settingEdit(WebUpdateSheet, stats::UpdateUrl, {18, 110, 313, 22});
    BrowseSiteButton =
        browserButton(WebUpdateSheet, QStringLiteral("SpeedButton1"), stats::UpdateUrl, {330, 111, 25, 25});
    WebUpdateDefaultButton =
        defaultButton(controls::pictureButton(WebUpdateSheet, QStringLiteral("BitBtn6"), pictures::Restore,
                                              {9, 151, 114, 44}, QStringLiteral("Restore Defaults"),
                                              controls::sansFont(kRestoreCaptionHeight)),
                      stats::UpdateMsg, stats::WebUpdateUrl);
    ExportButton =
        controls::pictureButton(WebUpdateSheet, QStringLiteral("BitBtn2"), pictures::SaveDisk,
                                {9, 214, 114, 56}, QStringLiteral("Save \"webstats.txt\""), font());
    buildFtpGroup();
}

void TControlForm::buildFtpGroup()
{
    ftpbox = groupBox(WebUpdateSheet, QStringLiteral("FTP Upload"), {132, 138, 225, 141});
    ftpbox->setObjectName(QStringLiteral("ftpbox"));
    // Enabled by the first export of the statistics file; its controls follow it.
    ftpbox->setEnabled(false);
    UploadButton =
        controls::pictureButton(ftpbox, QStringLiteral("BitBtn5"), pictures::UploadHand, {16, 16, 33, 25});
    FtpHostEdit = ftpEdit(QStringLiteral("FtpHostEdit"), QStringLiteral("Host"), 16);
    FtpPortEdit = ftpEdit(QStringLiteral("FtpPortEdit"), QStringLiteral("Port"), 40);
    FtpUserIDEdit = ftpEdit(QStringLiteral("FtpUserIDEdit"), QStringLiteral("UserID"), 64);
    FTPPasswordEdit = new QLineEdit(ftpbox);
    FTPPasswordEdit->setObjectName(QStringLiteral("FTPPasswordEdit"));
    FTPPasswordEdit->setEchoMode(QLineEdit::Password);
    // A "*" for each character typed, whatever the style would draw.
    FTPPasswordEdit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    FTPPasswordEdit->setGeometry(88, 88, 121, 22);
    ftpCaption(QStringLiteral("Password"), 88);
    FTPDirEdit = ftpEdit(QStringLiteral("FTPDirEdit"), QStringLiteral("FTP Dir"), 112);
    connect(ExportButton, &QToolButton::clicked, this, &TControlForm::exportStatsFile);
    connect(UploadButton, &QToolButton::clicked, this, &TControlForm::uploadStatsFile);
}

void TControlForm::buildOptions()
{
    AutoCheckBox =
        checkBox(this, QStringLiteral("AutoCheckBox"), QStringLiteral("Auto Web Update"), {9, 324, 107, 17});
    DisplayImageBox = checkBox(this, QStringLiteral("DisplayImageBox"), QStringLiteral("Display Images"),
                               {128, 324, 95, 17});
    weblink = controls::webLink(this, QStringLiteral("weblink"), stats::WebSiteHost, {248, 325, 115, 13});
}

MaskedEdit* TControlForm::settingEdit(QWidget* page, SettingIndex index, const QRect& geometry)
{
    const SettingEditBinding* binding = bindingOf(index);
    auto* edit = new MaskedEdit(page);
    edit->setObjectName(binding->objectName);
    edit->setEditMask(binding->mask);
    edit->setUnmaskedCheck(binding->unmaskedCheck);
    if (!binding->mask.isEmpty())
        edit->setFont(controls::sansFont(kMaskedEditFontHeight));
    edit->setGeometry(geometry);
    return edit;
}

MaskedEdit* TControlForm::ftpEdit(const QString& objectName, const QString& caption, int top)
{
    auto* edit = new MaskedEdit(ftpbox);
    edit->setObjectName(objectName);
    edit->setGeometry(88, top, 121, 22);
    ftpCaption(caption, top);
    return edit;
}

// Right-aligned at the left of the edit whose top is given.
void TControlForm::ftpCaption(const QString& text, int editTop)
{
    auto* label = new QLabel(text, ftpbox);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    label->setGeometry(35, editTop + 2, 50, 14);
}

QToolButton* TControlForm::browserButton(QWidget* page, const QString& objectName, SettingIndex index,
                                         const QRect& geometry)
{
    QToolButton* button = controls::pictureButton(page, objectName, pictures::Magnifier, geometry);
    button->setAutoRaise(true);
    // A flat button takes no focus, so a rate or masked edit being left is never asked about it.
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(QStringLiteral("Click to launch Web browser"));
    connect(button, &QToolButton::clicked, this,
            [this, index] { platform::service<platform::WebBrowser>().open(SettingEdits[index]->value()); });
    return button;
}

QToolButton* TControlForm::defaultButton(QToolButton* button, SettingIndex first, SettingIndex last)
{
    connect(button, &QToolButton::clicked, this, [this, first, last] { restoreDefaults(first, last); });
    return button;
}

void TControlForm::bindSettingEdits()
{
    for (int index = 0; index < stats::SettingCount; ++index) {
        const SettingEditBinding* binding = bindingOf(index);
        auto* edit = binding ? findChild<MaskedEdit*>(binding->objectName) : nullptr;
        if (!edit)
            throw std::logic_error("Statistic not associated with edit control.");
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
    PageControl1->setCurrentWidget(ZorelPage);
    for (int index = 0; index < stats::SettingCount; ++index)
        SettingEdits[index]->setValue(stored.SettingValues[index]);
    AutoCheckBox->setChecked(stored.AutoWebUpdate != 0);
    DisplayImageBox->setChecked(stored.DisplayImages != 0);
    AllowMsgCheck->setChecked(stored.AllowMsgUpdate != 0);
    FtpHostEdit->setValue(stored.Ftp.FtpHost);
    FtpPortEdit->setValue(stored.Ftp.FtpPort);
    FtpUserIDEdit->setValue(stored.Ftp.FtpUserID);
    FTPDirEdit->setValue(stored.Ftp.FtpDir);
}

void TControlForm::Apply()
{
    SettingsStore::instance().modify([this](stats::SettingsData& stored) {
        stored.AutoWebUpdate = AutoCheckBox->isChecked() ? 1 : 0;
        stored.DisplayImages = DisplayImageBox->isChecked() ? 1 : 0;
        stored.AllowMsgUpdate = AllowMsgCheck->isChecked() ? 1 : 0;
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
    PageControl1->setTabVisible(PageControl1->indexOf(WebUpdateSheet), true);
    PageControl1->setCurrentWidget(WebUpdateSheet);
}

void TControlForm::saveFtpFields()
{
    SettingsStore::instance().modify([this](stats::SettingsData& stored) {
        stored.Ftp.FtpHost = FtpHostEdit->value();
        stored.Ftp.FtpPort = FtpPortEdit->value();
        stored.Ftp.FtpUserID = FtpUserIDEdit->value();
        stored.Ftp.FtpDir = FTPDirEdit->value();
    });
}

void TControlForm::exportStatsFile()
{
    try {
        // The file holds a line a value: a line break in a value shows, and is written, as a blank.
        if (m_exporter.exportTexts(this, editTexts(&MaskedEdit::displayedText)))
            ftpbox->setEnabled(true);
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
    return {FtpHostEdit->value(),    FtpPortEdit->value(), FtpUserIDEdit->value(),
            FTPPasswordEdit->text(), FTPDirEdit->value(),  m_exporter.path()};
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
    UploadButton->setEnabled(!busy);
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
