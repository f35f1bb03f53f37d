#pragma once

#include <QObject>

#include <map>
#include <memory>

class QScreen;
class QWidget;

namespace saverhost {

// A full-screen run owns every monitor: the form stands on the primary one and every other monitor gets a
// black window of its own that never repaints. Monitors that come or go while the run lasts get or lose
// their window, and the form follows the primary wherever it goes.
class MonitorCovers final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MonitorCovers)

public:
    // `form` is the run's main window, already black, borderless and on top.
    explicit MonitorCovers(QWidget& form);
    ~MonitorCovers() override;

    // Covers the monitors there are now and follows the changes from here on.
    void start();

private:
    void follow(QScreen* screen);
    void arrange();
    QWidget& coverFor(QScreen* screen);

    QWidget& m_form;
    // The windows by the monitors they cover. Each is a top-level window of its own, not a child of the form
    // (which window managers would keep beside the form), so it is owned here.
    std::map<QScreen*, std::unique_ptr<QWidget>> m_covers;
};

// What a window that covers a whole monitor is: borderless and above every other window.
inline constexpr Qt::WindowFlags kCoverWindowFlags =
    Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;

} // namespace saverhost
