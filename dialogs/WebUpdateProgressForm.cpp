/*
 * Shows the progress of a web update driven by a WebFetch that the caller owns and must keep alive
 * for the dialog's lifetime. The constructor maps the fetch's connecting, connected and failed
 * signals to status texts and its done signal to accept. The first showEvent starts the search
 * animation and a single-shot timer whose timeout calls start on the fetch. Closing goes through
 * the overridden done, which aborts the fetch before the dialog ends.
 */
#include "WebUpdateProgressForm.h"

#include "controls/FormParts.h"
#include "controls/FrameAnimation.h"
#include "netupdate/WebFetch.h"
#include "resources/Pictures.h"
#include "ui_WebUpdateProgressForm.h"

#include <QShowEvent>
#include <QTimer>

namespace dialogs {

namespace {

constexpr int kFrameMs = 100;
constexpr int kStartDelayMs = 100;

// Loads each listed picture, in order, as one animation frame; a picture that fails to load gives
// a null pixmap.
QList<QPixmap> searchFrames()
{
    QList<QPixmap> frames;
    for (const QLatin1StringView frame : pictures::SearchFrames)
        frames.append(QPixmap(frame));
    return frames;
}

} // namespace

TWebUpdateProgressForm::TWebUpdateProgressForm(netupdate::WebFetch& fetch, QWidget* parent)
    : QDialog(parent, controls::kToolDialogFlags)
    , m_ui(std::make_unique<Ui::TWebUpdateProgressForm>())
    , m_fetch(fetch)
{
    m_ui->setupUi(this);
    controls::applyFontPixelSizes(*this);
    connect(m_ui->AbortButton, &QPushButton::clicked, this, &TWebUpdateProgressForm::abort);

    DoOnceTimer = new QTimer(this);
    DoOnceTimer->setObjectName(QStringLiteral("DoOnceTimer"));
    DoOnceTimer->setSingleShot(true);
    DoOnceTimer->setInterval(kStartDelayMs);
    // The fetch begins from the event loop kStartDelayMs (100 ms) after the first show, not inside
    // showEvent itself.
    connect(DoOnceTimer, &QTimer::timeout, &m_fetch, &netupdate::WebFetch::start);

    m_ui->SearchAnimation->setFrames(searchFrames(), kFrameMs);

    connect(&m_fetch, &netupdate::WebFetch::connecting, this, &TWebUpdateProgressForm::showConnecting);
    connect(&m_fetch, &netupdate::WebFetch::connected, this, &TWebUpdateProgressForm::showConnected);
    connect(&m_fetch, &netupdate::WebFetch::failed, this, &TWebUpdateProgressForm::showFailure);
    connect(&m_fetch, &netupdate::WebFetch::done, this, &QDialog::accept);

    controls::centreOnScreen(*this);
}

TWebUpdateProgressForm::~TWebUpdateProgressForm() = default;

void TWebUpdateProgressForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // showEvent runs on every show, so this flag limits starting the animation and the fetch to
    // the first one.
    if (m_started)
        return;
    m_started = true;
    m_ui->SearchAnimation->start();
    DoOnceTimer->start();
}

// The fetch tells nothing more once aborted.
void TWebUpdateProgressForm::done(int result)
{
    // Aborted before the base call, so the fetch stops whatever the result: Accepted from done,
    // AbortResult from the button, or Rejected.
    m_fetch.abort();
    QDialog::done(result);
}

void TWebUpdateProgressForm::abort()
{
    done(AbortResult);
}

void TWebUpdateProgressForm::showConnecting()
{
    m_ui->StatusLabel->setText(QStringLiteral("Connecting..."));
}

void TWebUpdateProgressForm::showConnected()
{
    m_ui->StatusLabel->setText(QStringLiteral("Web site located.  Receiving update..."));
}

void TWebUpdateProgressForm::showFailure(const QString& text)
{
    // The failure text from the fetch is appended after the fixed prefix.
    m_ui->StatusLabel->setText(QStringLiteral("Try again later: ") + text);
}

} // namespace dialogs
