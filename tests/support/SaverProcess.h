#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include "tests/support/TestEnvironment.h"

// The real program, started with temporary XDG folders and the headless platform.
class SaverProcess final {
public:
    explicit SaverProcess(const TemporaryXdg& xdg);

    void start(const QStringList& arguments);
    // Waits for the end; false when it did not end in time.
    bool waitForExit(int timeoutMs);
    int exitCode() const { return m_process.exitCode(); }
    bool crashed() const { return m_process.exitStatus() == QProcess::CrashExit; }
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    QProcess& process() { return m_process; }

    static QString program();

private:
    QProcess m_process;
};
