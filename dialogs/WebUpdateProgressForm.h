#pragma once

#include "netupdate/HttpClient.h"

#include <QByteArray>
#include <QDialog>

#include <memory>

class QShowEvent;
class QTimer;

namespace netupdate {
class BackgroundFetch;
}
namespace Ui {
class TWebUpdateProgressForm;
}

namespace dialogs {

// The web update's progress: it fetches the current WebUpdateUrl on a thread of its own, says what happens,
// and can be aborted. It closes with Accepted once the body has arrived; after a failure it shows why and
// stays open until it is aborted or closed. Whatever way it closes, a transfer still running is aborted.
// The form WebUpdateProgressForm.ui lays it out.
class TWebUpdateProgressForm final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TWebUpdateProgressForm)

public:
    static constexpr int AbortResult = 3;

    explicit TWebUpdateProgressForm(const netupdate::TransferLimits& limits, QWidget* parent = nullptr);
    ~TWebUpdateProgressForm() override;

    // The fetched body once the dialog has closed with Accepted.
    const QByteArray& body() const { return m_body; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void startFetch();
    void abort();
    void showConnected();
    void complete(const QByteArray& body);
    void showFailure(const QString& text);

    std::unique_ptr<Ui::TWebUpdateProgressForm> m_ui;
    QTimer* DoOnceTimer;
    netupdate::BackgroundFetch* m_fetch;
    netupdate::TransferLimits m_limits;
    QByteArray m_body;
    bool m_started = false;
};

} // namespace dialogs
