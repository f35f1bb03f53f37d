#include "MainForm.h"

#include "MessageLine.h"
#include "PanelPresenter.h"
#include "controls/DigitPanel.h"
#include "netupdate/WebStatThread.h"
#include "resources/Pictures.h"
#include "saverhost/CustomMMScreenSaver.h"
#include "stats/SettingsStore.h"

#include <QLabel>
#include <QPixmap>
#include <QShowEvent>
#include <QTimer>

namespace {

constexpr int kDesignPixelsPerInch = 96;
constexpr int kDesignScreenHeight = 600;
const QColor kTeal(0, 128, 128);
const QColor kAqua(0, 255, 255);
const QString kSerif = QStringLiteral("Times New Roman");

struct Placement {
    int left, top, width, height;
};

constexpr std::array<Placement, 7> kScenePlacements = {{
    {36, 49, 160, 116},
    {101, 49, 160, 120},
    {171, 49, 160, 120},
    {241, 49, 160, 120},
    {311, 49, 160, 120},
    {381, 49, 160, 120},
    {448, 49, 160, 120},
}};

void setColours(QWidget* widget, const QColor& text, const QColor& background)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Window, background);
    widget->setPalette(palette);
}

QFont serif(int points)
{
    QFont font(kSerif);
    font.setPointSize(points);
    return font;
}

const std::array<QLatin1StringView, 7> kScenePictures = {pictures::Scene1, pictures::Scene2, pictures::Scene3,
                                                         pictures::Scene4, pictures::Scene5, pictures::Scene6,
                                                         pictures::Scene7};

QLabel* picture(QWidget* parent, const char* name, QLatin1StringView file, Placement place)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setPixmap(QPixmap(QString(file)));
    label->setScaledContents(true);
    label->setGeometry(place.left, place.top, place.width, place.height);
    return label;
}

QLabel* caption(QWidget* parent, const char* name, const QString& text, const QFont& font,
                const QColor& colour, Placement place)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    // Captions may show text from the settings or a downloaded file: never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(font);
    setColours(label, colour, Qt::black);
    label->setGeometry(place.left, place.top, place.width, place.height);
    return label;
}

controls::TDigitPanel* counter(QWidget* parent, const char* name, const QString& designCaption, QPoint place)
{
    auto* panel = new controls::TDigitPanel(parent);
    panel->setObjectName(QLatin1String(name));
    setColours(panel, kAqua, Qt::black);
    panel->SetColor(Qt::black);
    panel->SetFont(serif(58));
    panel->SetMaxLength(10);
    panel->SetCaption(designCaption);
    panel->move(place);
    return panel;
}

QTimer* timer(QObject* parent, int intervalMs)
{
    auto* t = new QTimer(parent);
    t->setInterval(intervalMs);
    t->setTimerType(Qt::PreciseTimer);
    return t;
}

int scaled(int value, int target, int pixelsPerInch)
{
    return value * target / pixelsPerInch;
}

} // namespace

TMainForm::TMainForm(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Screen Saver"));
    setColours(this, Qt::white, Qt::black);
    setAutoFillBackground(true);
    buildPanel();
    m_presenter = new PanelPresenter(*this, *MoveablePanel);
    for (controls::TDigitPanel* digits : {WorldCount, ZorelCount}) {
        connect(digits, &controls::TDigitPanel::contentChanged, m_presenter,
                [this, digits](const QRect& area) { m_presenter->changed(area.translated(digits->pos())); });
    }

    MoveTimer = timer(this, 20);
    SceneTimer = timer(this, 1000);
    CountTimer = timer(this, 20);
    connect(MoveTimer, &QTimer::timeout, this, &TMainForm::MoveTimerTimer);
    connect(SceneTimer, &QTimer::timeout, this, &TMainForm::SceneTimerTimer);
    connect(CountTimer, &QTimer::timeout, this, &TMainForm::CountTimerTimer);
    // The web update timers count from the form's creation in every mode, the settings dialog's included.
    WebUpdateTimer10Min = timer(this, 600000);
    FirstWebUpdateTimer = timer(this, 5000);
    connect(WebUpdateTimer10Min, &QTimer::timeout, this, &TMainForm::WebUpdateTimer10MinTimer);
    connect(FirstWebUpdateTimer, &QTimer::timeout, this, &TMainForm::FirstWebUpdateTimerTimer);
    WebUpdateTimer10Min->start();
    FirstWebUpdateTimer->start();

    MMScreenSaver1 = new saverhost::TCustomMMScreenSaver(this);
    MMScreenSaver1->SetTitle(QStringLiteral("Zorel Film Stat"));
    MMScreenSaver1->OnSetupDlg = [this](QObject* sender) { MMScreenSaver1SetupDlg(sender); };
    MMScreenSaver1->OnSaverStart = [this](QObject* sender) { MMScreenSaver1SaverStart(sender); };
    MMScreenSaver1->AfterLoad();
    FormCreate();
}

TMainForm::~TMainForm() = default;

void TMainForm::buildPanel()
{
    MoveablePanel = new QWidget(this);
    MoveablePanel->setObjectName(QStringLiteral("MoveablePanel"));
    // Opaque, so a one-pixel drift moves the panel's pixels instead of repainting everything on it.
    setColours(MoveablePanel, Qt::white, Qt::black);
    MoveablePanel->setAutoFillBackground(true);
    MoveablePanel->setGeometry(12, 54, 638, 483);
    // Nothing on the panel takes mouse input. (A disabled panel would grey its pictures.)
    MoveablePanel->setAttribute(Qt::WA_TransparentForMouseEvents);

    EarthImage = picture(MoveablePanel, "EarthImage", pictures::Earth, {16, 332, 102, 97});
    Label1 = caption(MoveablePanel, "Label1", QStringLiteral("World Population"), serif(18), kTeal,
                     {106, 325, 225, 36});
    Image1 = picture(MoveablePanel, "Image1", pictures::Banner, {1, 1, 634, 182});
    for (int i = 0; i < 7; ++i) {
        const QByteArray name = "Scene" + QByteArray::number(i + 1);
        Scenes[i] = picture(MoveablePanel, name.constData(), kScenePictures[i], kScenePlacements[i]);
        Scenes[i]->hide();
    }
    Label2 = caption(MoveablePanel, "Label2", QStringLiteral("Viewers of \u201cZOREL\u201d"), serif(18),
                     kTeal, {106, 202, 233, 39});
    MsgLbl = caption(MoveablePanel, "MsgLbl", QStringLiteral("MsgLbl"), serif(20), kAqua, {0, 450, 638, 33});
    MsgLbl->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    alignMessageLine();
    WorldCount = counter(MoveablePanel, "WorldCount", QStringLiteral("6000000000"), {167, 351});
    ZorelCount = counter(MoveablePanel, "ZorelCount", QStringLiteral("3800000000"), {167, 228});
}

void TMainForm::FormCreate()
{
    SceneTable = Scenes;
}

void TMainForm::alignMessageLine()
{
    MsgLbl->setGeometry(0, MoveablePanel->height() - MsgLbl->height(), MoveablePanel->width(),
                        MsgLbl->height());
}

void TMainForm::ApplyStatistics()
{
    try {
        const QString message = stats::SettingsStore::instance().settingValue(stats::ScreenSaverMsg);
        MsgLbl->setText(MessageLineText(message, MsgLbl->fontMetrics(), MsgLbl->width()));
        m_presenter->changed(MsgLbl->geometry());
        stats::ComputeCounterModel(m_model);
    } catch (const std::exception&) {
        // The display keeps the model it had.
    }
}

void TMainForm::MMScreenSaver1SetupDlg(QObject*) {}

void TMainForm::MMScreenSaver1SaverStart(QObject*)
{
    ApplyStatistics();
    const bool preview = MMScreenSaver1->IsMiniature();
    if (preview)
        MoveTimer->setInterval(80);
    MoveTimer->start();
    CountTimer->start();
    const bool images = stats::SettingsStore::instance().displayImages();
    if (images)
        SceneTimer->start();
    EarthImage->setVisible(images);
    if (!images && !preview) {
        for (QWidget* control : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2),
                                 static_cast<QWidget*>(ZorelCount), static_cast<QWidget*>(WorldCount)})
            control->move(control->x() - 20, control->y());
    }
    if (MsgLbl->text().isEmpty()) {
        MsgLbl->hide();
        MoveablePanel->resize(MoveablePanel->width(), MoveablePanel->height() - 40);
        alignMessageLine();
    }
    m_presenter->changedAll();
}

void TMainForm::CountTimerTimer()
{
    try {
        WorldCount->SetCaption(stats::CounterText(stats::WorldCountAt(m_model, stats::Now())));
        ZorelCount->SetCaption(stats::CounterText(stats::FilmCountAt(m_model, stats::Now())));
    } catch (const std::exception&) {
        // A counter that cannot be computed leaves the digits as they were for this tick.
    }
}

void TMainForm::WebUpdateTimer10MinTimer()
{
    if (stats::SettingsStore::instance().autoWebUpdate())
        netupdate::StartWebStatThread(this, [this] { ApplyStatistics(); });
}

void TMainForm::FirstWebUpdateTimerTimer()
{
    FirstWebUpdateTimer->stop();
    WebUpdateTimer10MinTimer();
}

void TMainForm::MoveTimerTimer()
{
    QWidget* panel = MoveablePanel;
    m_presenter->moveTo(QPoint(panel->x() + MoveStepX, panel->y() + MoveStepY));
    if (panel->x() < 0)
        MoveStepX = 1;
    else if (panel->x() + panel->width() > width())
        MoveStepX = -1;
    if (panel->y() < 0)
        MoveStepY = 1;
    else if (panel->y() + panel->height() > height())
        MoveStepY = -1;
}

void TMainForm::SceneTimerTimer()
{
    QLabel* previous = SceneTable[CurrentScene - 1];
    previous->hide();
    CurrentScene = CurrentScene % 7 + 1;
    QLabel* next = SceneTable[CurrentScene - 1];
    next->show();
    m_presenter->changed(previous->geometry() | next->geometry());
}

void TMainForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous() && !m_shown) {
        m_shown = true;
        FormShow();
        m_presenter->windowShown();
    }
}

void TMainForm::FormShow()
{
    const int h = height();
    if (h >= kDesignScreenHeight)
        return;
    const int target = h * kDesignPixelsPerInch / kDesignScreenHeight;
    const int pixelsPerInch = logicalDpiY();
    if (target == pixelsPerInch)
        return;
    rescale(target, pixelsPerInch);
}

void TMainForm::rescale(int target, int pixelsPerInch)
{
    const auto scale = [=](int value) { return scaled(value, target, pixelsPerInch); };
    const QList<QWidget*> controls = {MoveablePanel, EarthImage, Label1,    Image1,     Scenes[0],
                                      Scenes[1],     Scenes[2],  Scenes[3], Scenes[4],  Scenes[5],
                                      Scenes[6],     Label2,     MsgLbl,    WorldCount, ZorelCount};
    const QList<QWidget*> captions = {Label1, Label2, MsgLbl};
    for (QWidget* control : controls) {
        auto* digits = qobject_cast<controls::TDigitPanel*>(control);
        if (digits) {
            QFont font = digits->Font();
            font.setPointSize(scale(font.pointSize()));
            digits->SetFont(font);
        } else if (captions.contains(control)) {
            QFont font = control->font();
            font.setPointSize(scale(font.pointSize()));
            control->setFont(font);
        }
        const QRect r = control->geometry();
        if (digits)
            control->move(scale(r.left()), scale(r.top()));
        else
            control->setGeometry(scale(r.left()), scale(r.top()), scale(r.width()), scale(r.height()));
    }
    alignMessageLine();
    MsgLbl->setText(MessageLineText(MsgLbl->text(), MsgLbl->fontMetrics(), MsgLbl->width()));
    m_presenter->changedAll();
}
