#pragma once

#include <QLabel>
#include <QList>
#include <QPixmap>

class QTimer;

namespace controls {

// Pictures shown one after another at a steady pace, starting again from the first after the last, for as
// long as it runs.
class FrameAnimation final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FrameAnimation)

public:
    explicit FrameAnimation(QWidget* parent = nullptr);

    // Shows the first of the frames; each stays `frameMs` once the animation runs.
    void setFrames(const QList<QPixmap>& frames, int frameMs);
    void start();
    int currentFrame() const { return m_current; }

private:
    void showFrame(int index);

    QList<QPixmap> m_frames;
    QTimer* m_timer;
    int m_current = 0;
};

} // namespace controls
