#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include "TestEnvironment.h"

// The real program, started with temporary XDG folders, on the given X display or else headless.
class SaverProcess final {
public:
    explicit SaverProcess(const TemporaryXdg& xdg, const QString& display = {});

    void start(const QStringList& arguments);
    // Waits for the end; false when it did not end in time.
    bool waitForExit(int timeoutMs);
    int exitCode() const { return m_process.exitCode(); }
    bool crashed() const { return m_process.exitStatus() == QProcess::CrashExit; }
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    QProcess& process() { return m_process; }
    void terminate() { m_process.terminate(); }
    // Sets a variable of the program's environment for the next start; an empty value removes it.
    void setEnvironment(const QString& name, const QString& value);

    // Runs the program to its end where it finds nothing to show its windows on: it must say why in one line
    // on standard error that holds `why`, end with code 1 and write no settings.
    void expectNoDisplay(const QStringList& arguments, const QString& why);

    static QString program();

private:
    const TemporaryXdg& m_xdg;
    QProcess m_process;
};
