/*
 * Turns the owner form into a screen-saver run by the mode in the process-wide host state.
 * AfterLoad sets up full-screen covers, embedding in a foreign preview window, or the settings
 * dialog, then hides the cursor and sets the system flags. An application-wide event filter passes
 * each input event reaching a window to endsRun, whose rules depend on the mode. TryEndSaver then
 * closes the owner, first asking for the password when the registry asks for one. The destructor
 * undoes the cursor hiding, the system flags and the parent watch.
 */
#include "CustomMMScreenSaver.h"

#include "HostProcess.h"
#include "MonitorCovers.h"
#include "RegistryValue.h"
#include "controls/FormParts.h"
#include "platform/Service.h"
#include "platform/desktop/Cursor.h"
#include "platform/system/Application.h"
#include "platform/system/PasswordLibrary.h"
#include "platform/system/SystemFlags.h"
#include "platform/x11/ForeignWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

namespace saverhost {

using platform::service;

namespace {

// SetTitle keeps at most this many characters, so "ABCDEFGHIJKLMNOPQ" becomes "ABCDEFGHIJKLMNO"
// and the application title becomes kTitlePrefix followed by that.
constexpr int kTitleLength = 15;
const QString kTitlePrefix = QStringLiteral("SCRNSAVE:");
constexpr int kParentWatchMs = 250;

bool altHeld(const QKeyEvent& key)
{
    return key.modifiers() & Qt::AltModifier;
}

// Window mode ends only on Escape without Alt, or on Alt+X or Alt+F4; Alt+Escape and a plain X
// keep the run going.
bool endsWindowRun(const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Escape:
        return !altHeld(key);
    case Qt::Key_X:
    case Qt::Key_F4:
        return altHeld(key);
    default:
        return false;
    }
}

bool isEndingButton(Qt::MouseButton button)
{
    return button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton;
}

void reportError(const std::exception& error)
{
    std::fprintf(stderr, "%s\n", error.what());
}

} // namespace

TCustomMMScreenSaver::TCustomMMScreenSaver(QWidget* owner)
    : QObject(owner)
    , m_owner(owner)
{}

// The system flags are reset only when AfterLoad set them, so a preview or settings run leaves
// them as they were.
TCustomMMScreenSaver::~TCustomMMScreenSaver()
{
    if (IsPreview())
        UnhookPreviewWindow();
    RestoreCursor();
    if (m_systemFlagsSet)
        ResetSystemFlags();
}

void TCustomMMScreenSaver::SetTitle(const QString& text)
{
    m_title = text.left(kTitleLength);
    applyApplicationTitle();
}

SaverMode TCustomMMScreenSaver::GetSaverMode() const
{
    return hostState().saverMode();
}

bool TCustomMMScreenSaver::IsPreview() const
{
    return GetSaverMode() == SaverMode::Preview;
}

bool TCustomMMScreenSaver::IsMiniature() const
{
    return IsPreview() && !hostState().daemonHack();
}

std::int32_t TCustomMMScreenSaver::GetParentWindow() const
{
    return hostState().parentWindow();
}

void TCustomMMScreenSaver::AfterLoad()
{
    applyApplicationTitle();
    // Config and ChangePassword take the settings path, where EndNow throws EndNowRequest, so only
    // the three window modes reach saverStart, the cursor hiding and the filter below.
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
    emit saverStart(qApp);
    HideCursor();
    if (!IsPreview()) {
        SetSystemFlags();
        m_systemFlagsSet = true;
    }
    qApp->installEventFilter(this);
}

// The MonitorCovers made here has the owner as its QObject parent, which deletes it; it puts the
// owner on the primary screen and black windows on the others.
void TCustomMMScreenSaver::setUpFullScreen()
{
    controls::fillBackground(*m_owner, m_color);
    m_owner->setWindowFlags(kCoverWindowFlags);
    m_owner->setWindowTitle(QString());
    (new MonitorCovers(*m_owner))->start();
}

void TCustomMMScreenSaver::setUpPreview()
{
    controls::fillBackground(*m_owner, m_color);
    m_owner->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    m_owner->setWindowTitle(QString());
    HookPreviewWindow();
}

void TCustomMMScreenSaver::HookPreviewWindow()
{
    m_owner->installEventFilter(this);
    // A daemon run with window 0 means the root window, so that handle replaces the 0.
    m_embedParent = static_cast<std::uint32_t>(GetParentWindow());
    if (m_embedParent == 0 && hostState().daemonHack())
        m_embedParent = service<platform::ForeignWindows>().rootWindow();
    QWindow* parent = m_embedParent ? QWindow::fromWinId(static_cast<WId>(m_embedParent)) : nullptr;
    if (!parent)
        return;
    // The owner's window goes before the foreign one is released, so the foreign one outlives it.
    static_cast<QObject*>(parent)->setParent(qApp);
    // winId() creates the owner's native window now, so windowHandle() on the next line is not
    // null.
    m_owner->winId();
    m_owner->windowHandle()->setParent(parent);
    // The client size is in device pixels; dividing by the pixel ratio gives logical size, e.g.
    // 400x300 at ratio 2 becomes 200x150.
    if (const auto size = service<platform::ForeignWindows>().clientSize(m_embedParent))
        m_owner->setGeometry(QRect(QPoint(0, 0), *size / m_owner->devicePixelRatioF()));
    watchParentWindow();
}

void TCustomMMScreenSaver::watchParentWindow()
{
    m_parentWatch = new QTimer(this);
    connect(m_parentWatch, &QTimer::timeout, this, [this] {
        if (service<platform::ForeignWindows>().clientSize(m_embedParent))
            return;
        // The host window went away: end the normal way, so the settings are saved.
        m_parentWatch->stop();
        m_owner->close();
        QCoreApplication::exit(0);
    });
    m_parentWatch->start(kParentWatchMs);
}

void TCustomMMScreenSaver::UnhookPreviewWindow()
{
    delete m_parentWatch;
    m_parentWatch = nullptr;
}

void TCustomMMScreenSaver::FitToPreview()
{
    // Runs once, on the first show; the flag is set even when the client size is unknown, so a
    // later show does not retry.
    if (m_previewFitted)
        return;
    const auto client = service<platform::ForeignWindows>().clientSize(m_embedParent);
    if (client) {
        const QSize size = *client / m_owner->devicePixelRatioF();
        // scaleControls gets the new and the current width, e.g. 160 and 640; a current width of 0
        // skips scaling.
        if (m_previewScale && m_owner->width() > 0)
            controls::scaleControls(*m_owner, size.width(), m_owner->width());
        m_owner->setGeometry(QRect(QPoint(0, 0), size));
    }
    m_previewFitted = true;
}

void TCustomMMScreenSaver::showSettings()
{
    m_owner->setEnabled(false);
    emit setupDlg(qApp);
    EndNow();
}

bool TCustomMMScreenSaver::eventFilter(QObject* watched, QEvent* event)
{
    // EndNowRequest is not a std::exception, so an EndNow thrown below passes this handler; other
    // errors go to standard error and the event is swallowed.
    try {
        if (watched == m_owner && event->type() == QEvent::ShowToParent && IsPreview())
            FitToPreview();
        // Each input arrives at the window first and is then passed on to a widget; it is judged once, at
        // the window, whichever of the run's windows it reaches.
        else if (watched->isWindowType())
            return HandleAppMessage(*event);
    } catch (const std::exception& error) {
        reportError(error);
        return true;
    }
    return false;
}

bool TCustomMMScreenSaver::HandleAppMessage(const QEvent& event)
{
    if (!endsRun(event))
        return false;
    TryEndSaver();
    return true;
}

bool TCustomMMScreenSaver::endsRun(const QEvent& event)
{
    const SaverMode mode = GetSaverMode();
    if (mode == SaverMode::Window)
        return event.type() == QEvent::KeyPress && endsWindowRun(static_cast<const QKeyEvent&>(event));
    if (mode != SaverMode::Saver)
        return false;
    switch (event.type()) {
    case QEvent::KeyPress:
        return true;
    case QEvent::MouseButtonPress:
        return isEndingButton(static_cast<const QMouseEvent&>(event).button());
    case QEvent::MouseMove:
        // On the screen, not in the window: the pointer may pass from one monitor's window to another's.
        return mouseRuleEnds(static_cast<const QMouseEvent&>(event).globalPosition().toPoint());
    default:
        return false;
    }
}

// The first move after the start, or after a failed password, only records the reference; a later
// move ends the run once it is over one pixel away on either axis, e.g. (100,100) to (101,101)
// keeps it, (102,100) ends it.
bool TCustomMMScreenSaver::mouseRuleEnds(const QPoint& position)
{
    // Positions travel as unsigned 16-bit numbers, as the system reports them.
    const QPoint point(static_cast<std::uint16_t>(position.x()), static_cast<std::uint16_t>(position.y()));
    if (m_mouseRef.isNull()) {
        m_mouseRef = point;
        return false;
    }
    return std::abs(m_mouseRef.x() - point.x()) > 1 || std::abs(m_mouseRef.y() - point.y()) > 1;
}

void TCustomMMScreenSaver::TryEndSaver()
{
    // m_ending stops an event delivered while the password dialog is up from starting a second
    // check; m_ended stops a second end after the owner is closed.
    if (m_ending || m_ended)
        return;
    m_ending = true;
    const auto clearEnding = qScopeGuard([this] { m_ending = false; });
    bool verdict = true;
    const HostState& state = hostState();
    // The password is asked only outside a preview, on a system flagged Win95 or Win98, and when
    // ScreenSaveUsePassword reads as a non-zero number; a missing or non-numeric value counts as
    // 0.
    if (!IsPreview() && (state.isWin95() || state.isWin98())) {
        const QVariant usePassword =
            ReadRegistryValue(platform::RegistryRoot::CurrentUser, QStringLiteral("Control Panel\\Desktop"),
                              QStringLiteral("ScreenSaveUsePassword"), QVariant(0));
        if (usePassword.toInt() != 0)
            verdict = verifyPassword();
    }
    if (verdict) {
        m_ended = true;
        emit saverEnd(qApp);
        m_owner->close();
    } else {
        // A wrong password keeps the run; clearing the reference makes the next move set a new one
        // instead of ending at once.
        m_mouseRef = QPoint();
    }
}

bool TCustomMMScreenSaver::verifyPassword()
{
    // The passwordResume guard runs on every exit, a throw from the password library included.
    emit passwordSuspend(this);
    const auto resume = qScopeGuard([this] { emit passwordResume(this); });
    RestoreCursor();
    bool verdict = true;
    {
        QPointer<QWidget> focus = QApplication::focusWidget();
        QList<QPointer<QWindow>> lowered;
        // Other stay-on-top windows, such as the monitor covers, lose that flag while the dialog
        // is up; QPointer skips any destroyed meanwhile when the guard restores them and the
        // focus.
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            if (window != m_owner->windowHandle() && (window->flags() & Qt::WindowStaysOnTopHint)) {
                window->setFlag(Qt::WindowStaysOnTopHint, false);
                lowered.append(window);
            }
        }
        const auto raiseAgain = qScopeGuard([&] {
            for (const QPointer<QWindow>& window : lowered) {
                if (window)
                    window->setFlag(Qt::WindowStaysOnTopHint, true);
            }
            if (focus)
                focus->setFocus();
        });
        const auto owner = static_cast<std::int32_t>(m_owner->effectiveWinId());
        if (const auto result = service<platform::PasswordLibrary>().verifyPassword(owner))
            verdict = *result;
    }
    HideCursor();
    return verdict;
}

void TCustomMMScreenSaver::HideCursor()
{
    if (IsPreview() || m_cursorHidden)
        return;
    platform::Cursor& cursor = service<platform::Cursor>();
    m_savedCursorPos = cursor.position();
    m_hideCount = 0;
    // The last call, the one that returns a negative number, is not counted, so m_hideCount + 1
    // calls were made, e.g. m_hideCount 0 when the first call already returns -1.
    while (cursor.showCursor(false) >= 0)
        ++m_hideCount;
    m_cursorHidden = true;
}

void TCustomMMScreenSaver::RestoreCursor()
{
    if (IsPreview() || !m_cursorHidden)
        return;
    platform::Cursor& cursor = service<platform::Cursor>();
    // Makes m_hideCount + 1 calls, one for each showCursor(false) in HideCursor, then puts the
    // pointer back where it was.
    for (int i = 0; i <= m_hideCount; ++i)
        cursor.showCursor(true);
    cursor.setPosition(m_savedCursorPos);
    m_cursorHidden = false;
}

void TCustomMMScreenSaver::SetSystemFlags()
{
    platform::SystemFlags& flags = service<platform::SystemFlags>();
    flags.systemParametersInfo(SPI_SETSCREENSAVEACTIVE, 1);
    flags.systemParametersInfo(SPI_SCREENSAVERRUNNING, 1);
    flags.systemParametersInfo(SPI_SETFASTTASKSWITCH, 0);
}

void TCustomMMScreenSaver::ResetSystemFlags()
{
    platform::SystemFlags& flags = service<platform::SystemFlags>();
    flags.systemParametersInfo(SPI_SETSCREENSAVEACTIVE, 0);
    flags.systemParametersInfo(SPI_SCREENSAVERRUNNING, 0);
    flags.systemParametersInfo(SPI_SETFASTTASKSWITCH, 1);
}

void TCustomMMScreenSaver::applyApplicationTitle() const
{
    platform::service<platform::Application>().setTitle(kTitlePrefix + m_title);
}

} // namespace saverhost
