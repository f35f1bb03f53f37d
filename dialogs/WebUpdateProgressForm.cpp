#include "WebUpdateProgressForm.h"

#include "controls/FormParts.h"
#include "controls/FrameAnimation.h"
#include "netupdate/BackgroundFetch.h"
#include "netupdate/WebUpdate.h"
#include "resources/Pictures.h"
#include "stats/SettingsStore.h"
#include "ui_WebUpdateProgressForm.h"

#include <QShowEvent>
#include <QTimer>

namespace dialogs {

namespace {

constexpr int kFrameMs = 100;
constexpr int kStartDelayMs = 100;

QList<QPixmap> searchFrames()
{
    QList<QPixmap> frames;
    for (const QLatin1StringView frame : pictures::SearchFrames)
        frames.append(QPixmap(frame));
    return frames;
}

} // namespace

TWebUpdateProgressForm::TWebUpdateProgressForm(const netupdate::TransferLimits& limits, QWidget* parent)
    : QDialog(parent, controls::kToolDialogFlags)
    , m_ui(std::make_unique<Ui::TWebUpdateProgressForm>())
    , m_limits(limits)
{
    m_ui->setupUi(this);
    controls::applyFontPixelSizes(*this);
    connect(m_ui->AbortButton, &QPushButton::clicked, this, &TWebUpdateProgressForm::abort);

    DoOnceTimer = new QTimer(this);
    DoOnceTimer->setObjectName(QStringLiteral("DoOnceTimer"));
    DoOnceTimer->setSingleShot(true);
    DoOnceTimer->setInterval(kStartDelayMs);
    connect(DoOnceTimer, &QTimer::timeout, this, &TWebUpdateProgressForm::startFetch);

    m_ui->SearchAnimation->setFrames(searchFrames(), kFrameMs);

    m_fetch = new netupdate::BackgroundFetch(this);
    m_fetch->setObjectName(QStringLiteral("HttpCli1"));
    connect(m_fetch, &netupdate::BackgroundFetch::connected, this, &TWebUpdateProgressForm::showConnected);
    connect(m_fetch, &netupdate::BackgroundFetch::succeeded, this, &TWebUpdateProgressForm::complete);
    connect(m_fetch, &netupdate::BackgroundFetch::failed, this, &TWebUpdateProgressForm::showFailure);

    controls::centreOnScreen(*this);
}

// The fetch, a child, aborts its transfer and waits for its thread as it goes.
TWebUpdateProgressForm::~TWebUpdateProgressForm() = default;

void TWebUpdateProgressForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    m_ui->SearchAnimation->start();
    DoOnceTimer->start();
}

void TWebUpdateProgressForm::done(int result)
{
    m_fetch->Abort();
    // A report that arrives after the dialog has closed changes nothing.
    m_fetch->disconnect(this);
    QDialog::done(result);
}

// The address and the proxy are read at this moment, so what was applied just before counts.
void TWebUpdateProgressForm::startFetch()
{
    try {
        netupdate::PrepareWebFetch(
            m_fetch->client(), stats::SettingsStore::instance().settingValue(stats::WebUpdateUrl), m_limits);
    } catch (const std::exception& error) {
        showFailure(QString::fromUtf8(error.what()));
        return;
    }
    m_fetch->start();
}

void TWebUpdateProgressForm::abort()
{
    done(AbortResult);
}

void TWebUpdateProgressForm::showConnected()
{
    m_ui->StatusLabel->setText(QStringLiteral("Web site located.  Receiving update..."));
}

void TWebUpdateProgressForm::complete(const QByteArray& body)
{
    m_body = body;
    accept();
}

void TWebUpdateProgressForm::showFailure(const QString& text)
{
    m_ui->StatusLabel->setText(QStringLiteral("Try again later: ") + text);
}

} // namespace dialogs
