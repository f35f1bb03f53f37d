/*
 * Builds the saver's visible window: a black panel holding the banner, seven scenes, the Earth
 * picture, two digit counters and a message line, plus the timers that drive them. The constructor
 * builds the panel and hands it to a PanelPresenter. It forwards every counter redraw to that
 * presenter in panel coordinates and connects the saver host's set-up and start signals. start()
 * begins the web-update timers and lets the host act on the run mode; startDisplay then applies
 * the statistics and starts the counter, drift and scene timers. Each tick changes controls on the
 * panel and reports the changed area to the presenter; showEvent shrinks the layout once on short
 * screens.
 */
#include "MainForm.h"

#include "MessageLine.h"
#include "PanelPresenter.h"
#include "controls/DigitPanel.h"
#include "controls/FormParts.h"
#include "dialogs/ControlForm.h"
#include "netupdate/WebStatThread.h"
#include "resources/Pictures.h"
#include "saverhost/CustomMMScreenSaver.h"
#include "stats/SettingsStore.h"

#include <QLabel>
#include <QShowEvent>
#include <QTimer>

#include <memory>

namespace {

// fitToScreenHeight scales to h * 96 / 600; for a screen 480 pixels high that gives 76, which is
// passed with the screen's logical DPI to scaleControls.
constexpr int kDesignPixelsPerInch = 96;
constexpr int kDesignScreenHeight = 600;
const QColor kTeal(0, 128, 128);
const QColor kAqua(0, 255, 255);
const QString kSerif = QStringLiteral("Times New Roman");

// Entry i places Scenes[i] and goes with kScenePictures[i]; all scenes sit at y 49 and step about
// 70 pixels across the banner.
constexpr std::array<QRect, 7> kScenePlacements = {{
    {36, 49, 160, 116},
    {101, 49, 160, 120},
    {171, 49, 160, 120},
    {241, 49, 160, 120},
    {311, 49, 160, 120},
    {381, 49, 160, 120},
    {448, 49, 160, 120},
}};

const std::array<QLatin1StringView, 7> kScenePictures = {pictures::Scene1, pictures::Scene2, pictures::Scene3,
                                                         pictures::Scene4, pictures::Scene5, pictures::Scene6,
                                                         pictures::Scene7};

// The design caption is what the counter shows until the first CountTimer tick replaces it with a
// computed figure.
controls::TDigitPanel* counter(QWidget* parent, const QString& name, const QString& designCaption,
                               QPoint place)
{
    auto* panel = new controls::TDigitPanel(parent);
    panel->setObjectName(name);
    controls::setTextColour(*panel, kAqua);
    panel->SetColor(Qt::black);
    panel->SetFont(QFont(kSerif, 58));
    panel->SetMaxLength(10);
    panel->SetCaption(designCaption);
    panel->move(place);
    return panel;
}

// PreciseTimer keeps the 20 ms ticks from the slack Qt allows coarse timers, which would make the
// drift and counters uneven.
QTimer* timer(QObject* parent, const QString& name, int intervalMs)
{
    auto* t = new QTimer(parent);
    t->setObjectName(name);
    t->setInterval(intervalMs);
    t->setTimerType(Qt::PreciseTimer);
    return t;
}

} // namespace

TMainForm::TMainForm(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Screen Saver"));
    controls::setTextColour(*this, Qt::white);
    controls::fillBackground(*this, Qt::black);
    buildPanel();
    // Created after buildPanel because it needs the finished panel; it is parented to this form,
    // so it is freed with it.
    m_presenter = new PanelPresenter(*this, *MoveablePanel);
    // contentChanged areas come in the counter's own coordinates, so they are shifted by its
    // position into the panel coordinates changed() expects; changedTo does that shift itself from
    // the control it is given.
    for (controls::TDigitPanel* digits : {WorldCount, ZorelCount}) {
        connect(digits, &controls::TDigitPanel::contentChanged, m_presenter,
                [this, digits](const QRect& area) { m_presenter->changed(area.translated(digits->pos())); });
        connect(digits, &controls::TDigitPanel::slotChanged, m_presenter,
                [this, digits](const QRect& area, const QImage& picture) {
                    m_presenter->changedTo(*digits, area, picture);
                });
    }
    createTimers();

    // Connected here, before start() calls AfterLoad, so either signal already reaches the form if
    // the host emits it there.
    SaverHost = new saverhost::TCustomMMScreenSaver(this);
    SaverHost->setObjectName(QStringLiteral("MMScreenSaver1"));
    SaverHost->SetTitle(QStringLiteral("Zorel Film Stat"));
    connect(SaverHost, &saverhost::TCustomMMScreenSaver::setupDlg, this, &TMainForm::showSettingsDialog);
    connect(SaverHost, &saverhost::TCustomMMScreenSaver::saverStart, this, &TMainForm::startDisplay);
}

TMainForm::~TMainForm() = default;

void TMainForm::start()
{
    // The web update timers count from here in every mode, the settings dialog's included.
    WebUpdateTimer10Min->start();
    // This one fires only once, 5 s in, because startFirstWebUpdate stops it; the 10-minute timer
    // keeps repeating.
    FirstWebUpdateTimer->start();
    SaverHost->AfterLoad();
    fillSceneTable();
}

void TMainForm::createTimers()
{
    // 20 ms gives 50 drift steps and 50 counter updates a second; 600000 ms is 10 minutes.
    MoveTimer = timer(this, QStringLiteral("MoveTimer"), 20);
    SceneTimer = timer(this, QStringLiteral("SceneTimer"), 1000);
    CountTimer = timer(this, QStringLiteral("CountTimer"), 20);
    WebUpdateTimer10Min = timer(this, QStringLiteral("WebUpdateTimer10Min"), 600000);
    FirstWebUpdateTimer = timer(this, QStringLiteral("FirstWebUpdateTimer"), 5000);
    connect(MoveTimer, &QTimer::timeout, this, &TMainForm::driftStep);
    connect(SceneTimer, &QTimer::timeout, this, &TMainForm::showNextScene);
    connect(CountTimer, &QTimer::timeout, this, &TMainForm::updateCounters);
    connect(WebUpdateTimer10Min, &QTimer::timeout, this, &TMainForm::startWebUpdate);
    connect(FirstWebUpdateTimer, &QTimer::timeout, this, &TMainForm::startFirstWebUpdate);
}

void TMainForm::buildPanel()
{
    using controls::caption;
    using controls::picture;
    MoveablePanel = new QWidget(this);
    MoveablePanel->setObjectName(QStringLiteral("MoveablePanel"));
    // Opaque, so a one-pixel drift moves the panel's pixels instead of repainting everything on it.
    controls::fillBackground(*MoveablePanel, Qt::black);
    // 638 x 483 pixels at (12, 54) on the 600-pixel design screen.
    MoveablePanel->setGeometry(12, 54, 638, 483);
    // Nothing on the panel takes mouse input. (A disabled panel would grey its pictures.)
    MoveablePanel->setAttribute(Qt::WA_TransparentForMouseEvents);

    EarthImage = picture(MoveablePanel, QStringLiteral("EarthImage"), pictures::Earth, {16, 332, 102, 97});
    WorldCaption = caption(MoveablePanel, QStringLiteral("Label1"), QStringLiteral("World Population"),
                           QFont(kSerif, 18), kTeal, {106, 325, 225, 36});
    BannerImage = picture(MoveablePanel, QStringLiteral("Image1"), pictures::Banner, {1, 1, 634, 182});
    for (int i = 0; i < 7; ++i) {
        Scenes[i] = picture(MoveablePanel, QStringLiteral("Scene%1").arg(i + 1), kScenePictures[i],
                            kScenePlacements[i]);
        // Only one scene is shown at a time, by showNextScene, so all start hidden.
        Scenes[i]->hide();
    }
    FilmCaption =
        caption(MoveablePanel, QStringLiteral("Label2"), QStringLiteral("Viewers of \u201cZOREL\u201d"),
                QFont(kSerif, 18), kTeal, {106, 202, 233, 39});
    // The placeholder text is replaced by ApplyStatistics before the display starts.
    MsgLbl = caption(MoveablePanel, QStringLiteral("MsgLbl"), QStringLiteral("MsgLbl"), QFont(kSerif, 20),
                     kAqua, {0, 450, 638, 33});
    MsgLbl->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Pins the label to the panel's bottom: y = 483 - 33 = 450, which is its design place.
    alignMessageLine();
    WorldCount =
        counter(MoveablePanel, QStringLiteral("WorldCount"), QStringLiteral("6000000000"), {167, 351});
    ZorelCount =
        counter(MoveablePanel, QStringLiteral("ZorelCount"), QStringLiteral("3800000000"), {167, 228});
}

// The form's creation handler.
void TMainForm::fillSceneTable()
{
    // showNextScene indexes this copy; with m_currentScene starting at 7, its first tick hides
    // scene 7 (already hidden) and shows scene 1.
    m_sceneTable = Scenes;
}

void TMainForm::alignMessageLine()
{
    // The label keeps its height and spans the panel's full width; after the panel shrinks by 40
    // pixels it moves from y 450 to 410.
    MsgLbl->setGeometry(0, MoveablePanel->height() - MsgLbl->height(), MoveablePanel->width(),
                        MsgLbl->height());
}

void TMainForm::ApplyStatistics()
{
    // An exception from any step leaves the later steps undone, so the text can be updated while
    // the model is not.
    try {
        const QString message = stats::SettingsStore::instance().settingValue(stats::ScreenSaverMsg);
        MsgLbl->setText(MessageLineText(message, MsgLbl->fontMetrics(), MsgLbl->width()));
        // MsgLbl is a child of the panel, so its geometry is already in the panel coordinates
        // changed() takes.
        m_presenter->changed(MsgLbl->geometry());
        stats::ComputeCounterModel(m_model);
    } catch (const std::exception&) {
        // The display keeps the model it had.
    }
}

// The settings mode's set-up handler. The dialog belongs to the application, not to this form, which stays
// hidden; it is freed when it has closed, also when showing it fails.
void TMainForm::showSettingsDialog()
{
    const auto dialog = std::make_unique<dialogs::TControlForm>();
    dialog->exec();
}

void TMainForm::startDisplay()
{
    // Runs first so the message text is known before the empty-message check below.
    ApplyStatistics();
    const bool preview = SaverHost->IsMiniature();
    // Preview drifts at 80 ms, 12.5 steps a second instead of 50.
    if (preview)
        MoveTimer->setInterval(80);
    // Counters first in each pass of the event loop, so that the drift step takes their new digits along.
    CountTimer->start();
    MoveTimer->start();
    const bool images = stats::SettingsStore::instance().displayImages();
    if (images)
        SceneTimer->start();
    EarthImage->setVisible(images);
    // Without the Earth picture the captions and counters move 20 pixels left in full-screen mode
    // only.
    if (!images && !preview) {
        for (QWidget* control :
             std::initializer_list<QWidget*>{WorldCaption, FilmCaption, ZorelCount, WorldCount})
            control->move(control->x() - 20, control->y());
    }
    // With no message the label's 40-pixel strip is cut from the panel, 483 to 443 pixels high,
    // and the label is re-pinned to the new bottom.
    if (MsgLbl->text().isEmpty()) {
        MsgLbl->hide();
        MoveablePanel->resize(MoveablePanel->width(), MoveablePanel->height() - 40);
        alignMessageLine();
    }
    // Placement, visibility and size may all have changed above, so the whole panel is redrawn.
    m_presenter->changedAll();
}

void TMainForm::updateCounters()
{
    try {
        WorldCount->SetCaption(stats::CounterText(stats::WorldCountAt(m_model, stats::Now())));
        ZorelCount->SetCaption(stats::CounterText(stats::FilmCountAt(m_model, stats::Now())));
    } catch (const std::exception&) {
        // A counter that cannot be computed leaves the digits as they were for this tick.
    }
}

void TMainForm::startWebUpdate()
{
    // Nothing happens unless automatic updates are on; the thread is given a callback that
    // reapplies the statistics.
    if (stats::SettingsStore::instance().autoWebUpdate())
        netupdate::StartWebStatThread(this, [this] { ApplyStatistics(); });
}

void TMainForm::startFirstWebUpdate()
{
    FirstWebUpdateTimer->stop();
    startWebUpdate();
}

void TMainForm::driftStep()
{
    const QWidget* panel = MoveablePanel;
    // The step is applied before the bounds check, so the panel passes an edge by one pixel before
    // turning: at x 0 moving left it goes to -1, the step becomes +1, and the next tick brings it
    // back to 0.
    m_presenter->moveTo(panel->pos() + m_moveStep);
    if (panel->x() < 0)
        m_moveStep.setX(1);
    else if (panel->x() + panel->width() > width())
        m_moveStep.setX(-1);
    if (panel->y() < 0)
        m_moveStep.setY(1);
    else if (panel->y() + panel->height() > height())
        m_moveStep.setY(-1);
}

void TMainForm::showNextScene()
{
    // m_currentScene runs 1..7, hence the -1; the wrap 7 % 7 + 1 gives 1 and 3 % 7 + 1 gives 4.
    QLabel* previous = m_sceneTable[m_currentScene - 1];
    previous->hide();
    m_currentScene = m_currentScene % 7 + 1;
    QLabel* next = m_sceneTable[m_currentScene - 1];
    next->show();
    // One rectangle covering both scenes, in panel coordinates, redraws the hidden one and the
    // shown one together.
    m_presenter->changed(previous->geometry() | next->geometry());
}

void TMainForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first non-spontaneous show, the one from show(), lays out; the layout is final
    // before the presenter is told the window is shown.
    if (!event->spontaneous() && !m_shown) {
        m_shown = true;
        fitToScreenHeight();
        m_presenter->windowShown();
    }
}

void TMainForm::fitToScreenHeight()
{
    const int h = height();
    // A screen 600 pixels or higher keeps the design layout.
    if (h >= kDesignScreenHeight)
        return;
    const int target = h * kDesignPixelsPerInch / kDesignScreenHeight;
    const int pixelsPerInch = logicalDpiY();
    // When the target already equals the screen's DPI, scaling would change nothing.
    if (target == pixelsPerInch)
        return;
    controls::scaleControls(*this, target, pixelsPerInch);
    alignMessageLine();
    // The font and width changed with the scaling, so the message is cut again to fit.
    MsgLbl->setText(MessageLineText(MsgLbl->text(), MsgLbl->fontMetrics(), MsgLbl->width()));
    m_presenter->changedAll();
}
