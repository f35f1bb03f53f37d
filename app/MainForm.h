#pragma once

#include "stats/CounterModel.h"

#include <QWidget>

#include <array>

class PanelPresenter;
class QLabel;
class QTimer;

namespace controls {
class TDigitPanel;
}
namespace saverhost {
class TCustomMMScreenSaver;
}

// The application's main window and the whole visible saver: a black panel that drifts over a black screen
// with the banner, the scenes, the Earth, the two counters and the message line.
class TMainForm final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMainForm)

public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // Refreshes the message line and the counter model; failures keep what was there.
    void ApplyStatistics();

    void MoveTimerTimer();
    void SceneTimerTimer();
    void CountTimerTimer();
    void WebUpdateTimer10MinTimer();
    void FirstWebUpdateTimerTimer();
    // The layout is drawn for a screen 600 pixels high; lower screens get it shrunk.
    void FormShow();

    const stats::CounterModel& counterModel() const { return m_model; }
    PanelPresenter& panelPresenter() const { return *m_presenter; }

    QWidget* MoveablePanel;
    QLabel* EarthImage;
    QLabel* Label1;
    QLabel* Image1;
    std::array<QLabel*, 7> Scenes;
    QLabel* Label2;
    QLabel* MsgLbl;
    controls::TDigitPanel* WorldCount;
    controls::TDigitPanel* ZorelCount;
    QTimer* MoveTimer;
    QTimer* SceneTimer;
    QTimer* CountTimer;
    QTimer* WebUpdateTimer10Min;
    QTimer* FirstWebUpdateTimer;
    saverhost::TCustomMMScreenSaver* MMScreenSaver1;

    // Process-wide drift and scene state.
    static inline std::array<QLabel*, 7> SceneTable{};
    static inline int CurrentScene = 7;
    static inline int MoveStepX = 1;
    static inline int MoveStepY = 1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildPanel();
    void FormCreate();
    void MMScreenSaver1SetupDlg(QObject* sender);
    void MMScreenSaver1SaverStart(QObject* sender);
    void alignMessageLine();
    void rescale(int target, int pixelsPerInch);

    stats::CounterModel m_model;
    PanelPresenter* m_presenter;
    bool m_shown = false;
};
