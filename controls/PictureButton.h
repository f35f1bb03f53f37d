#pragma once

#include <QToolButton>

class QEvent;

namespace controls {

// A button that shows a picture, with or without a caption under it. The picture is drawn at its own size,
// or shrunk with its proportions kept where the button has less room for it: the button's face inside its
// bevel, less the caption's line where there is one.
class PictureButton final : public QToolButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PictureButton)

public:
    explicit PictureButton(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;

private:
    void fitPicture();
};

} // namespace controls
