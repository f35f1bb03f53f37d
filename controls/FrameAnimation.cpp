/*
 * Cycles a label's pixmap through its frames: setFrames() shows the first, start() runs the timer,
 * and each timeout advances one frame.
 */
#include "FrameAnimation.h"

#include <QTimer>

namespace controls {

FrameAnimation::FrameAnimation(QWidget* parent)
    : QLabel(parent)
    , m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, [this] { showFrame((m_current + 1) % m_frames.size()); });
}

void FrameAnimation::setFrames(const QList<QPixmap>& frames, int frameMs)
{
    m_frames = frames;
    m_timer->setInterval(frameMs);
    if (!m_frames.isEmpty())
        showFrame(0);
}

void FrameAnimation::start()
{
    // A single frame would never change, so the timer stays off.
    if (m_frames.size() > 1)
        m_timer->start();
}

void FrameAnimation::showFrame(int index)
{
    m_current = index;
    setPixmap(m_frames[index]);
}

} // namespace controls
