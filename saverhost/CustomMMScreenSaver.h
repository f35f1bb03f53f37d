#pragma once

#include "SaverMode.h"

#include <QColor>
#include <QObject>
#include <QPixmap>
#include <QPoint>

#include <cstdint>
#include <functional>

class QEvent;
class QTimer;
class QWidget;

namespace saverhost {

inline constexpr std::uint32_t WS_POPUP = 0x80000000u;
inline constexpr std::uint32_t WS_CHILD = 0x40000000u;

// The parameters the owner's window is created with.
struct CreateParams {
    std::int32_t parent = 0;
    std::uint32_t style = WS_POPUP;
};

// The system parameters a full-screen run sets, and the values it sets and resets them to.
inline constexpr std::uint32_t SPI_SETSCREENSAVEACTIVE = 17;
inline constexpr std::uint32_t SPI_SCREENSAVERRUNNING = 97;
inline constexpr std::uint32_t SPI_SETFASTTASKSWITCH = 36;

using NotifyEvent = std::function<void(QObject* sender)>;

// The saver host: sets its owner form up for the run mode, hands over to the form's handlers, watches the
// input of the whole application and ends the run by the rules of its mode.
class TCustomMMScreenSaver final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TCustomMMScreenSaver)

public:
    explicit TCustomMMScreenSaver(QWidget* owner);
    ~TCustomMMScreenSaver() override;

    // The mode dispatch; the owner calls it once its controls and the host's properties are set.
    void AfterLoad();
    void SetTitle(const QString& text);
    QString title() const { return m_title; }

    SaverMode GetSaverMode() const;
    bool IsPreview() const;
    // A preview in another program's small window, as opposed to the daemon's full-size one.
    bool IsMiniature() const;
    std::int32_t GetParentWindow() const;
    void AdjustCreateParams(CreateParams& params) const;

    // Decides on one input event delivered to a window; true when it ends the run and must be swallowed.
    bool HandleAppMessage(const QEvent& event);
    void TryEndSaver();
    void HideCursor();
    void RestoreCursor();
    void SetSystemFlags();
    void ResetSystemFlags();
    void FitToPreview();

    // Published properties and events.
    QColor Color = Qt::black;
    bool SaveBackground = false;
    bool PreviewScale = true;
    NotifyEvent OnSetupDlg;
    NotifyEvent OnSaverStart;
    NotifyEvent OnSaverEnd;
    NotifyEvent OnPasswordSuspend;
    NotifyEvent OnPasswordResume;

    // Run state, read by tests.
    QPoint MouseRef;
    int HideCount = 0;
    QPoint SavedCursorPos;
    bool SystemFlagsSet = false;
    bool CursorHidden = false;
    bool PreviewFitted = false;
    bool Ending = false;
    bool Ended = false;

    const QPixmap& background() const { return m_background; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUpFullScreen();
    void setUpPreview();
    void HookPreviewWindow();
    void UnhookPreviewWindow();
    void showSettings();
    void applyApplicationTitle() const;
    void call(const NotifyEvent& event, QObject* sender) const;
    bool endsRun(const QEvent& event);
    bool mouseRuleEnds(const QPoint& position);
    bool verifyPassword();
    void watchParentWindow();

    QWidget* m_owner;
    QPixmap m_background;
    QString m_title;
    QTimer* m_parentWatch = nullptr;
    std::uint32_t m_embedParent = 0;
};

} // namespace saverhost
