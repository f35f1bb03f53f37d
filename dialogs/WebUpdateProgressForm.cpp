#include "WebUpdateProgressForm.h"

#include "controls/FormParts.h"
#include "controls/FrameAnimation.h"
#include "netupdate/WebFetch.h"
#include "resources/Pictures.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>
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

TWebUpdateProgressForm::TWebUpdateProgressForm(netupdate::WebFetch& fetch, QWidget* parent)
    : QDialog(parent, controls::kToolDialogFlags)
    , m_fetch(fetch)
{
    setObjectName(QStringLiteral("WebUpdateProgressForm"));
    controls::setUpDialog(*this, QStringLiteral("Web Update In Progress..."), {290, 87});

    AbortButton = new QPushButton(QIcon(QPixmap(pictures::Abort)), QStringLiteral("Abort"), this);
    AbortButton->setObjectName(QStringLiteral("BitBtn1"));
    AbortButton->setGeometry(80, 53, 74, 25);
    connect(AbortButton, &QPushButton::clicked, this, &TWebUpdateProgressForm::abort);

    StatusLabel = new QLabel(this);
    StatusLabel->setObjectName(QStringLiteral("Label1"));
    StatusLabel->setTextFormat(Qt::PlainText);
    StatusLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    StatusLabel->setWordWrap(true);
    StatusLabel->setGeometry(2, 10, 231, 34);
    StatusLabel->setText(QStringLiteral("Connecting..."));

    DoOnceTimer = new QTimer(this);
    DoOnceTimer->setObjectName(QStringLiteral("DoOnceTimer"));
    DoOnceTimer->setSingleShot(true);
    DoOnceTimer->setInterval(kStartDelayMs);
    connect(DoOnceTimer, &QTimer::timeout, &m_fetch, &netupdate::WebFetch::start);

    SearchAnimation = new controls::FrameAnimation(searchFrames(), kFrameMs, this);
    SearchAnimation->setObjectName(QStringLiteral("Animate1"));
    SearchAnimation->setGeometry(241, 0, 48, 45);

    connect(&m_fetch, &netupdate::WebFetch::connecting, this, &TWebUpdateProgressForm::showConnecting);
    connect(&m_fetch, &netupdate::WebFetch::connected, this, &TWebUpdateProgressForm::showConnected);
    connect(&m_fetch, &netupdate::WebFetch::failed, this, &TWebUpdateProgressForm::showFailure);
    connect(&m_fetch, &netupdate::WebFetch::done, this, &QDialog::accept);

    controls::centreOnScreen(*this);
}

void TWebUpdateProgressForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    SearchAnimation->start();
    DoOnceTimer->start();
}

// The fetch tells nothing more once aborted.
void TWebUpdateProgressForm::done(int result)
{
    m_fetch.abort();
    QDialog::done(result);
}

void TWebUpdateProgressForm::abort()
{
    done(AbortResult);
}

void TWebUpdateProgressForm::showConnecting()
{
    StatusLabel->setText(QStringLiteral("Connecting..."));
}

void TWebUpdateProgressForm::showConnected()
{
    StatusLabel->setText(QStringLiteral("Web site located.  Receiving update..."));
}

void TWebUpdateProgressForm::showFailure(const QString& text)
{
    StatusLabel->setText(QStringLiteral("Try again later: ") + text);
}

} // namespace dialogs
