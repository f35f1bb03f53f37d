#include "MainForm.h"

#include "saverhost/CustomMMScreenSaver.h"
#include "stats/SettingsStore.h"

#include <QLabel>

TMainForm::TMainForm(QWidget* parent)
    : QWidget(parent)
    , MMScreenSaver1(new saverhost::TCustomMMScreenSaver(this))
    , MsgLbl(new QLabel(QStringLiteral("MsgLbl"), this)) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Screen Saver"));
    MsgLbl->setObjectName(QStringLiteral("MsgLbl"));

    MMScreenSaver1->SetTitle(QStringLiteral("Zorel Film Stat"));
    MMScreenSaver1->OnSetupDlg = [this](QObject* sender) { MMScreenSaver1SetupDlg(sender); };
    MMScreenSaver1->OnSaverStart = [this](QObject* sender) { MMScreenSaver1SaverStart(sender); };
    MMScreenSaver1->AfterLoad();
}

TMainForm::~TMainForm() = default;

void TMainForm::ApplyStatistics() {
    try {
        MsgLbl->setText(stats::SettingsStore::instance().settingValue(stats::ScreenSaverMsg));
        stats::ComputeCounterModel(m_model);
    } catch (const std::exception&) {
        // The display keeps the model it had.
    }
}

void TMainForm::MMScreenSaver1SetupDlg(QObject*) {}

void TMainForm::MMScreenSaver1SaverStart(QObject*) {
    ApplyStatistics();
}
