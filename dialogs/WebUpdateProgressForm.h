#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QShowEvent;
class QTimer;

namespace controls {
class FrameAnimation;
}
namespace netupdate {
class WebFetch;
}

namespace dialogs {

// The web update's progress: it starts the fetch shortly after it is shown, says what the fetch tells it,
// and can be aborted. It closes with Accepted once the fetch is done; after a failure it shows why and
// stays open until it is aborted or closed. Whatever way it closes, it aborts the fetch.
class TWebUpdateProgressForm final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TWebUpdateProgressForm)

public:
    static constexpr int AbortResult = 3;

    explicit TWebUpdateProgressForm(netupdate::WebFetch& fetch, QWidget* parent = nullptr);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void abort();
    void showConnecting();
    void showConnected();
    void showFailure(const QString& text);

    QPushButton* AbortButton;
    QLabel* StatusLabel;
    QTimer* DoOnceTimer;
    controls::FrameAnimation* SearchAnimation;
    netupdate::WebFetch& m_fetch;
    bool m_started = false;
};

} // namespace dialogs
