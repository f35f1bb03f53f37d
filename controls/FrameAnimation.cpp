#include "FrameAnimation.h"

#include <QTimer>

namespace controls {

FrameAnimation::FrameAnimation(const QList<QPixmap>& frames, int frameMs, QWidget* parent)
    : QLabel(parent)
    , m_frames(frames)
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(frameMs);
    connect(m_timer, &QTimer::timeout, this, [this] { showFrame((m_current + 1) % m_frames.size()); });
    if (!m_frames.isEmpty())
        showFrame(0);
}

void FrameAnimation::start()
{
    if (m_frames.size() > 1)
        m_timer->start();
}

void FrameAnimation::showFrame(int index)
{
    m_current = index;
    setPixmap(m_frames[index]);
}

} // namespace controls
