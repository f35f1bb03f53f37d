#include "AboutBox.h"

#include "controls/FormParts.h"
#include "controls/KeyPreview.h"
#include "ui_AboutBox.h"

#include <QMouseEvent>
#include <QTimer>

#include <algorithm>

namespace dialogs {

namespace {

// The credit lines come in from this far off their homes, this many pixels a tick.
constexpr int kSlideDistance = 280;
constexpr int kSlidePixelsPerTick = 7;

// A short line centred where the form lays it out. A text that the font draws wider than that place keeps
// all of it: the place grows evenly on both sides.
void keepWholeAndCentred(QLabel& line)
{
    const QRect laidOut = line.geometry();
    const int width = std::max(laidOut.width(), line.sizeHint().width());
    line.setGeometry(laidOut.x() - (width - laidOut.width()) / 2, laidOut.y(), width, laidOut.height());
}

} // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, controls::kToolDialogFlags)
    , m_ui(std::make_unique<Ui::TAboutBox>())
{
    m_ui->setupUi(this);
    controls::applyFontPixelSizes(*this);
    // These two stand under the product name as laid out, whatever the width of their texts in this font.
    keepWholeAndCentred(*m_ui->Version);
    keepWholeAndCentred(*m_ui->DistributionNote);
    m_ui->SpecialPanel->installEventFilter(this);
    connect(m_ui->OKButton, &QPushButton::clicked, this, &QDialog::accept);

    SlideTimer = new QTimer(this);
    SlideTimer->setObjectName(QStringLiteral("Timer1"));
    SlideTimer->setInterval(10);
    SlideTimer->setTimerType(Qt::PreciseTimer);
    connect(SlideTimer, &QTimer::timeout, this, &TAboutBox::slideStep);

    connect(new controls::KeyPreview(this), &controls::KeyPreview::typed, this, &TAboutBox::codeTyped);
    recordHomes();
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::recordHomes()
{
    m_developerLblLeft = m_ui->DeveloperLbl->x();
    m_designerLblLeft = m_ui->DesignerLbl->x();
    m_developerWebLinkTop = m_ui->DeveloperWebLink->y();
    m_designerWebLinkTop = m_ui->DesignerWebLink->y();
    m_hiddenCreditsTop = m_ui->SpecialPanel->y();
}

void TAboutBox::setVisible(bool visible)
{
    // Before Qt places a dialog over its owner.
    if (visible)
        controls::centreOnScreen(*this);
    QDialog::setVisible(visible);
}

void TAboutBox::codeTyped(const QString& text)
{
    if (m_typedCodes.append(text))
        revealCredits();
}

void TAboutBox::revealCredits()
{
    m_slideStep = 0;
    m_ui->DeveloperLbl->move(m_developerLblLeft - kSlideDistance, m_ui->DeveloperLbl->y());
    m_ui->DesignerLbl->move(m_designerLblLeft + kSlideDistance, m_ui->DesignerLbl->y());
    m_ui->DeveloperWebLink->move(m_ui->DeveloperWebLink->x(), m_developerWebLinkTop - kSlideDistance);
    m_ui->DesignerWebLink->move(m_ui->DesignerWebLink->x(), m_designerWebLinkTop + kSlideDistance);
    m_ui->SpecialPanel->move(0, 0);
    SlideTimer->start();
}

void TAboutBox::slideStep()
{
    m_slideStep += kSlidePixelsPerTick;
    m_ui->DeveloperLbl->move(m_ui->DeveloperLbl->pos() + QPoint(kSlidePixelsPerTick, 0));
    m_ui->DesignerLbl->move(m_ui->DesignerLbl->pos() - QPoint(kSlidePixelsPerTick, 0));
    m_ui->DeveloperWebLink->move(m_ui->DeveloperWebLink->pos() + QPoint(0, kSlidePixelsPerTick));
    m_ui->DesignerWebLink->move(m_ui->DesignerWebLink->pos() - QPoint(0, kSlidePixelsPerTick));
    if (m_slideStep >= kSlideDistance)
        SlideTimer->stop();
}

void TAboutBox::hideCredits()
{
    // A slide still running goes on out of sight.
    m_ui->SpecialPanel->move(0, m_hiddenCreditsTop);
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_ui->SpecialPanel)
        return QDialog::eventFilter(watched, event);
    // A click on the panel itself: a press and a release of the left button, neither on one of its lines or
    // links. (The plain lines leave their presses to the panel; the links keep theirs.)
    const auto onPanelItself = [this](const QEvent* e) {
        const auto* mouse = static_cast<const QMouseEvent*>(e);
        const QPoint at = mouse->position().toPoint();
        return mouse->button() == Qt::LeftButton && m_ui->SpecialPanel->rect().contains(at) &&
               !m_ui->SpecialPanel->childAt(at);
    };
    if (event->type() == QEvent::MouseButtonPress) {
        m_panelPressed = onPanelItself(event);
    } else if (event->type() == QEvent::MouseButtonRelease) {
        const bool clicked = m_panelPressed && onPanelItself(event);
        m_panelPressed = false;
        if (clicked)
            hideCredits();
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace dialogs
