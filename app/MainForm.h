#pragma once

#include "stats/CounterModel.h"

#include <QPoint>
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
//
// Built in two steps: the constructor makes the controls and timers; start() has the saver host set the form
// up for the run mode and starts it. In settings mode start() shows the settings dialog and then ends the
// run (EndNow).
class TMainForm final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMainForm)

public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    void start();

    // Refreshes the message line and the counter model; failures keep what was there.
    void ApplyStatistics();

    // What the timers do on each tick.
    void driftStep();
    void showNextScene();
    void updateCounters();
    void startWebUpdate();
    void startFirstWebUpdate();
    // The layout is drawn for a screen 600 pixels high; lower screens get it shrunk.
    void fitToScreenHeight();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildPanel();
    void createTimers();
    void fillSceneTable();
    void showSettingsDialog();
    void startDisplay();
    void alignMessageLine();

    QWidget* MoveablePanel;
    QLabel* EarthImage;
    QLabel* WorldCaption;
    QLabel* BannerImage;
    std::array<QLabel*, 7> Scenes;
    QLabel* FilmCaption;
    QLabel* MsgLbl;
    controls::TDigitPanel* WorldCount;
    controls::TDigitPanel* ZorelCount;
    QTimer* MoveTimer;
    QTimer* SceneTimer;
    QTimer* CountTimer;
    QTimer* WebUpdateTimer10Min;
    QTimer* FirstWebUpdateTimer;
    saverhost::TCustomMMScreenSaver* SaverHost;

    stats::CounterModel m_model;
    PanelPresenter* m_presenter;
    // The scenes in the order they are shown, and the one shown last (1..7).
    std::array<QLabel*, 7> m_sceneTable{};
    int m_currentScene = 7;
    // Pixels per drift step on each axis, always +1 or -1.
    QPoint m_moveStep{1, 1};
    bool m_shown = false;
};
