#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TUpdateMsgForm;
}

namespace dialogs {

// The announcement after a successful web update: that it succeeded, the project's message and a link. The
// message and the link come from a downloaded file, so they are shown as plain text and clipped to their
// boxes. The form UpdateMsgForm.ui lays it out.
class TUpdateMsgForm final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TUpdateMsgForm)

public:
    explicit TUpdateMsgForm(QWidget* parent = nullptr);
    ~TUpdateMsgForm() override;

    void setAnnouncement(const QString& message, const QString& link);

private:
    std::unique_ptr<Ui::TUpdateMsgForm> m_ui;
};

} // namespace dialogs
