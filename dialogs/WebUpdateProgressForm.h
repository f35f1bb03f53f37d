#pragma once

#include <QDialog>

#include <memory>

class QShowEvent;
class QTimer;

namespace netupdate {
class WebFetch;
}
namespace Ui {
class TWebUpdateProgressForm;
}

namespace dialogs {

// The web update's progress: it starts the fetch shortly after it is shown, says what the fetch tells it,
// and can be aborted. It closes with Accepted once the fetch is done; after a failure it shows why and
// stays open until it is aborted or closed. Whatever way it closes, it aborts the fetch.
// The form WebUpdateProgressForm.ui lays it out.
class TWebUpdateProgressForm final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TWebUpdateProgressForm)

public:
    static constexpr int AbortResult = 3;

    explicit TWebUpdateProgressForm(netupdate::WebFetch& fetch, QWidget* parent = nullptr);
    ~TWebUpdateProgressForm() override;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void abort();
    void showConnecting();
    void showConnected();
    void showFailure(const QString& text);

    std::unique_ptr<Ui::TWebUpdateProgressForm> m_ui;
    QTimer* DoOnceTimer;
    netupdate::WebFetch& m_fetch;
    bool m_started = false;
};

} // namespace dialogs
