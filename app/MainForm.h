#pragma once

#include "stats/CounterModel.h"

#include <QWidget>

class QLabel;

namespace saverhost {
class TCustomMMScreenSaver;
}

// The application's main window and the whole visible saver.
class TMainForm final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMainForm)

public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // Refreshes the message line and the counter model; failures keep what was there.
    void ApplyStatistics();

    const stats::CounterModel& counterModel() const { return m_model; }

    saverhost::TCustomMMScreenSaver* MMScreenSaver1;
    QLabel* MsgLbl;

private:
    void MMScreenSaver1SetupDlg(QObject* sender);
    void MMScreenSaver1SaverStart(QObject* sender);

    stats::CounterModel m_model;
};
