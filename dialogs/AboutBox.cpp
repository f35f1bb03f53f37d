#include "AboutBox.h"

#include "controls/FormParts.h"
#include "controls/KeyPreview.h"
#include "controls/QenHotLabel.h"
#include "resources/Pictures.h"
#include "stats/SettingsStore.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace dialogs {

namespace {

// The credit lines come in from this far off their homes, this many pixels a tick.
constexpr int kSlideDistance = 280;
constexpr int kSlidePixelsPerTick = 7;
// Below the visible area of the panel that holds it.
constexpr int kHiddenCreditsTop = 400;

// `bevel`: a frame shape and shadow, as QFrame::Panel | QFrame::Raised.
QFrame* panel(QWidget* parent, const QString& objectName, int bevel, const QRect& geometry)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(objectName);
    frame->setFrameStyle(bevel);
    frame->setGeometry(geometry);
    return frame;
}

// A line of the form's font, left or centred in its place.
QLabel* label(QWidget* parent, const QString& objectName, const QString& text, const QRect& geometry,
              Qt::Alignment alignment)
{
    QLabel* line = controls::caption(parent, objectName, text, parent->font(), Qt::black, geometry);
    line->setAlignment(alignment | Qt::AlignTop);
    return line;
}

// A short line centred where it was laid out. A text that the font draws wider than that place keeps all of
// it: the place grows evenly on both sides.
QLabel* centredLine(QWidget* parent, const QString& objectName, const QString& text, const QRect& geometry)
{
    QLabel* line = label(parent, objectName, text, geometry, Qt::AlignHCenter);
    const int width = std::max(geometry.width(), line->sizeHint().width());
    line->setGeometry(geometry.x() - (width - geometry.width()) / 2, geometry.y(), width, geometry.height());
    return line;
}

QLabel* creditLine(QWidget* parent, const QString& objectName, const QString& text, const QRect& geometry)
{
    QFont font = controls::serifFont(19);
    font.setBold(true);
    font.setItalic(true);
    QLabel* line = controls::caption(parent, objectName, text, font, Qt::black, geometry);
    line->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    line->setWordWrap(true);
    return line;
}

} // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, controls::kToolDialogFlags)
{
    setObjectName(QStringLiteral("AboutBox"));
    controls::setUpDialog(*this, QStringLiteral("About..."), {298, 218});
    buildPanel();
    buildCredits();

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(110, 188, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    SlideTimer = new QTimer(this);
    SlideTimer->setObjectName(QStringLiteral("Timer1"));
    SlideTimer->setInterval(10);
    SlideTimer->setTimerType(Qt::PreciseTimer);
    connect(SlideTimer, &QTimer::timeout, this, &TAboutBox::slideStep);

    connect(new controls::KeyPreview(this), &controls::KeyPreview::typed, this, &TAboutBox::codeTyped);
    recordHomes();
}

void TAboutBox::buildPanel()
{
    // A one-pixel box drawn sunken is a lowered outer and a raised inner bevel.
    Panel1 = panel(this, QStringLiteral("Panel1"), QFrame::Box | QFrame::Sunken, {8, 8, 281, 173});
    ProgramIcon = controls::picture(Panel1, QStringLiteral("ProgramIcon"), pictures::About, {8, 8, 160, 120});
    ProductName =
        label(Panel1, QStringLiteral("ProductName"), QStringLiteral("The ZOREL Film Project Screen Saver"),
              {172, 13, 105, 40}, Qt::AlignHCenter);
    ProductName->setWordWrap(true);
    // Centred, these two stand under the product name as laid out, whatever the width of their texts in this
    // font.
    Version =
        centredLine(Panel1, QStringLiteral("Version"), QStringLiteral("Version 1.81"), {198, 52, 59, 13});
    DistributionNote = centredLine(Panel1, QStringLiteral("DistributionNote"),
                                   QStringLiteral("Free to share"), {189, 66, 71, 13});
    DesignCredit =
        label(Panel1, QStringLiteral("Label1"), QStringLiteral("Pictures and design: The ZOREL Film Project"),
              {6, 133, 269, 14}, Qt::AlignHCenter);
    WebSiteLink = controls::webLink(Panel1, QStringLiteral("Label3"), stats::WebSiteHost, {6, 152, 269, 13});
    WebSiteLink->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

void TAboutBox::buildCredits()
{
    SpecialPanel = panel(Panel1, QStringLiteral("SpecialPanel"), QFrame::Panel | QFrame::Raised,
                         {0, kHiddenCreditsTop, Panel1->width(), Panel1->height()});
    // It covers what the panel beneath holds when it comes up.
    controls::fillBackground(*SpecialPanel, controls::kDialogFace);
    SpecialPanel->installEventFilter(this);

    DeveloperLbl = creditLine(SpecialPanel, QStringLiteral("DeveloperLbl"),
                              QStringLiteral("Software: ZOREL Film Project"), {8, 40, 265, 25});
    DeveloperWebLink = controls::webLink(SpecialPanel, QStringLiteral("DeveloperWebLink"),
                                         stats::WebSiteHost + QStringLiteral("/software"), {64, 63, 142, 13});
    DesignerLbl = creditLine(SpecialPanel, QStringLiteral("DesignerLbl"),
                             QStringLiteral("Graphics: ZOREL Film Project"), {8, 104, 265, 25});
    DesignerWebLink = controls::webLink(SpecialPanel, QStringLiteral("DesignerWebLink"),
                                        stats::WebSiteHost + QStringLiteral("/design"), {70, 128, 130, 13});
    // The addresses are narrower than the places laid out for them; centred, they stand where those did.
    for (controls::TQenHotLabel* link : {DeveloperWebLink, DesignerWebLink})
        link->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

void TAboutBox::recordHomes()
{
    m_developerLblLeft = DeveloperLbl->x();
    m_designerLblLeft = DesignerLbl->x();
    m_developerWebLinkTop = DeveloperWebLink->y();
    m_designerWebLinkTop = DesignerWebLink->y();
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
    DeveloperLbl->move(m_developerLblLeft - kSlideDistance, DeveloperLbl->y());
    DesignerLbl->move(m_designerLblLeft + kSlideDistance, DesignerLbl->y());
    DeveloperWebLink->move(DeveloperWebLink->x(), m_developerWebLinkTop - kSlideDistance);
    DesignerWebLink->move(DesignerWebLink->x(), m_designerWebLinkTop + kSlideDistance);
    SpecialPanel->move(0, 0);
    SlideTimer->start();
}

void TAboutBox::slideStep()
{
    m_slideStep += kSlidePixelsPerTick;
    DeveloperLbl->move(DeveloperLbl->pos() + QPoint(kSlidePixelsPerTick, 0));
    DesignerLbl->move(DesignerLbl->pos() - QPoint(kSlidePixelsPerTick, 0));
    DeveloperWebLink->move(DeveloperWebLink->pos() + QPoint(0, kSlidePixelsPerTick));
    DesignerWebLink->move(DesignerWebLink->pos() - QPoint(0, kSlidePixelsPerTick));
    if (m_slideStep >= kSlideDistance)
        SlideTimer->stop();
}

void TAboutBox::hideCredits()
{
    // A slide still running goes on out of sight.
    SpecialPanel->move(0, kHiddenCreditsTop);
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != SpecialPanel)
        return QDialog::eventFilter(watched, event);
    // A click on the panel itself: a press and a release of the left button, neither on one of its lines or
    // links. (The plain lines leave their presses to the panel; the links keep theirs.)
    const auto onPanelItself = [this](const QEvent* e) {
        const auto* mouse = static_cast<const QMouseEvent*>(e);
        const QPoint at = mouse->position().toPoint();
        return mouse->button() == Qt::LeftButton && SpecialPanel->rect().contains(at) &&
               !SpecialPanel->childAt(at);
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
