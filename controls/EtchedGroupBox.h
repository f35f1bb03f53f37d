#pragma once

#include <QGroupBox>
#include <QRect>

class QPaintEvent;

namespace controls {

// A group box drawn as the forms' own desktop draws one: an etched frame whose top line runs through the
// middle of the caption, the caption in a gap of that line. The controls a form places below the caption
// then stand clear of the line; styles that put the caption above the frame push the line down onto them.
class EtchedGroupBox final : public QGroupBox {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EtchedGroupBox)

public:
    explicit EtchedGroupBox(QWidget* parent = nullptr);

    // Where the caption is drawn, in the group's coordinates.
    QRect captionRect() const;
    // The frame's top line.
    int frameTop() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace controls
