#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace controls {
class TQenHotLabel;
}

namespace dialogs {

// The announcement after a successful web update: that it succeeded, the project's message and a link. The
// message and the link come from a downloaded file, so they are shown as plain text and clipped to their
// boxes.
class TUpdateMsgForm final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TUpdateMsgForm)

public:
    explicit TUpdateMsgForm(QWidget* parent = nullptr);

    void setAnnouncement(const QString& message, const QString& link);

private:
    QPushButton* OKButton;
    controls::TQenHotLabel* UrlLabel;
    QLabel* UpdateMsgLbl;
    QLabel* StatusLbl;
};

} // namespace dialogs
