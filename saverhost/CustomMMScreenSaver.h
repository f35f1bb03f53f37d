#pragma once

#include "SaverMode.h"

#include <QColor>
#include <QObject>
#include <QPixmap>
#include <QPoint>

#include <cstdint>
#include <functional>

class QWidget;

namespace saverhost {

inline constexpr std::uint32_t WS_POPUP = 0x80000000u;
inline constexpr std::uint32_t WS_CHILD = 0x40000000u;

// The parameters the owner's window is created with.
struct CreateParams {
    std::int32_t parent = 0;
    std::uint32_t style = WS_POPUP;
};

using NotifyEvent = std::function<void(QObject* sender)>;

// The saver host: sets its owner form up for the run mode and hands over to the form's handlers.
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
    std::int32_t GetParentWindow() const;
    void AdjustCreateParams(CreateParams& params) const;

    // Published properties and events.
    QColor Color = Qt::black;
    bool SaveBackground = false;
    bool PreviewScale = true;
    NotifyEvent OnSetupDlg;
    NotifyEvent OnSaverStart;
    NotifyEvent OnSaverEnd;
    NotifyEvent OnPasswordSuspend;
    NotifyEvent OnPasswordResume;

    const QPixmap& background() const { return m_background; }

private:
    void setUpFullScreen();
    void setUpPreview();
    void showSettings();
    void applyApplicationTitle() const;
    void call(const NotifyEvent& event, QObject* sender) const;

    QWidget* m_owner;
    QPixmap m_background;
    QString m_title;
};

} // namespace saverhost
