#pragma once

#include "SaverMode.h"

#include <QColor>
#include <QObject>
#include <QPoint>

#include <cstdint>

class QEvent;
class QTimer;
class QWidget;

namespace saverhost {

// The system parameters a full-screen run sets, and the values it sets and resets them to.
inline constexpr std::uint32_t SPI_SETSCREENSAVEACTIVE = 17;
inline constexpr std::uint32_t SPI_SCREENSAVERRUNNING = 97;
inline constexpr std::uint32_t SPI_SETFASTTASKSWITCH = 36;

// The saver host: sets its owner form up for the run mode, hands over to the form through its signals,
// watches the input of the whole application and ends the run by the rules of its mode.
class TCustomMMScreenSaver final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TCustomMMScreenSaver)

public:
    explicit TCustomMMScreenSaver(QWidget* owner);
    ~TCustomMMScreenSaver() override;

    // The mode dispatch; the owner calls it once it is fully built.
    void AfterLoad();
    void SetTitle(const QString& text);
    QString title() const { return m_title; }

    SaverMode GetSaverMode() const;
    bool IsPreview() const;
    // A preview in another program's small window, as opposed to the daemon's full-size one.
    bool IsMiniature() const;
    std::int32_t GetParentWindow() const;

    // Decides on one input event delivered to a window; true when it ends the run and must be swallowed.
    bool HandleAppMessage(const QEvent& event);
    void TryEndSaver();
    void HideCursor();
    void RestoreCursor();
    void SetSystemFlags();
    void ResetSystemFlags();
    void FitToPreview();

signals:
    // The application is the sender of the first three, the host of the password pair.
    void setupDlg(QObject* sender);
    void saverStart(QObject* sender);
    void saverEnd(QObject* sender);
    void passwordSuspend(QObject* sender);
    void passwordResume(QObject* sender);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUpFullScreen();
    void setUpPreview();
    void HookPreviewWindow();
    void UnhookPreviewWindow();
    void showSettings();
    void applyApplicationTitle() const;
    bool endsRun(const QEvent& event);
    bool mouseRuleEnds(const QPoint& position);
    bool verifyPassword();
    void watchParentWindow();

    QWidget* m_owner;
    QString m_title;
    // Properties of the component, which this program leaves as they are.
    const QColor m_color = Qt::black;
    const bool m_previewScale = true;

    QPoint m_mouseRef;
    int m_hideCount = 0;
    QPoint m_savedCursorPos;
    bool m_systemFlagsSet = false;
    bool m_cursorHidden = false;
    bool m_previewFitted = false;
    bool m_ending = false;
    bool m_ended = false;

    QTimer* m_parentWatch = nullptr;
    std::uint32_t m_embedParent = 0;
};

} // namespace saverhost
