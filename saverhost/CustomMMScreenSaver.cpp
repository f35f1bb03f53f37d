#include "CustomMMScreenSaver.h"

#include "HostProcess.h"
#include "platform/Application.h"
#include "platform/Service.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace saverhost {

namespace {
constexpr int kTitleLength = 15;
const QString kTitlePrefix = QStringLiteral("SCRNSAVE:");
} // namespace

TCustomMMScreenSaver::TCustomMMScreenSaver(QWidget* owner)
    : QObject(owner)
    , m_owner(owner)
{
    setObjectName(QStringLiteral("MMScreenSaver1"));
}

TCustomMMScreenSaver::~TCustomMMScreenSaver() = default;

void TCustomMMScreenSaver::SetTitle(const QString& text)
{
    m_title = text.left(kTitleLength);
    applyApplicationTitle();
}

SaverMode TCustomMMScreenSaver::GetSaverMode() const
{
    return hostState().saverMode;
}

bool TCustomMMScreenSaver::IsPreview() const
{
    return GetSaverMode() == SaverMode::Preview;
}

std::int32_t TCustomMMScreenSaver::GetParentWindow() const
{
    return hostState().parentWindow;
}

void TCustomMMScreenSaver::AdjustCreateParams(CreateParams& params) const
{
    if (!IsPreview())
        return;
    params.parent = GetParentWindow();
    params.style = (params.style & ~WS_POPUP) | WS_CHILD;
}

void TCustomMMScreenSaver::AfterLoad()
{
    applyApplicationTitle();
    switch (GetSaverMode()) {
    case SaverMode::Saver:
    case SaverMode::Window:
        setUpFullScreen();
        break;
    case SaverMode::Preview:
        setUpPreview();
        break;
    case SaverMode::Config:
    case SaverMode::ChangePassword:
        showSettings();
        return;
    }
    call(OnSaverStart, qApp);
}

void TCustomMMScreenSaver::setUpFullScreen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (SaveBackground)
        m_background = screen->grabWindow(0);
    QPalette palette = m_owner->palette();
    palette.setColor(QPalette::Window, Color);
    m_owner->setPalette(palette);
    m_owner->setAutoFillBackground(true);
    m_owner->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    m_owner->setWindowTitle(QString());
    m_owner->setGeometry(screen->geometry());
    m_owner->setWindowState(Qt::WindowFullScreen);
}

void TCustomMMScreenSaver::setUpPreview()
{
    QPalette palette = m_owner->palette();
    palette.setColor(QPalette::Window, Color);
    m_owner->setPalette(palette);
    m_owner->setAutoFillBackground(true);
    m_owner->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    m_owner->setWindowTitle(QString());
}

void TCustomMMScreenSaver::showSettings()
{
    m_owner->setEnabled(false);
    call(OnSetupDlg, qApp);
    EndNow();
}

void TCustomMMScreenSaver::applyApplicationTitle() const
{
    platform::service<platform::Application>().setTitle(kTitlePrefix + m_title);
}

void TCustomMMScreenSaver::call(const NotifyEvent& event, QObject* sender) const
{
    if (event)
        event(sender);
}

} // namespace saverhost
