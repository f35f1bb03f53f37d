#pragma once

#include "SaverMode.h"
#include "platform/system/NamedMutex.h"

#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

namespace saverhost {

// Process-wide state of the saver host; written by HostStartup, read by the host component and the form.
class HostState {
public:
    SaverMode saverMode() const { return m_saverMode; }
    std::int32_t parentWindow() const { return m_parentWindow; }
    bool daemonHack() const { return m_daemonHack; }
    bool isWin95() const { return m_isWin95; }
    bool isWin98() const { return m_isWin98; }

    // How this run was started: its mode, the preview's window, and whether the X screen-saver daemon started
    // it.
    void setRun(SaverMode mode, std::int32_t parentWindow = 0, bool daemonHack = false);
    void setVersionFlags(bool isWin95, bool isWin98);
    // Keeps the mutex until releaseSingleInstanceMutex().
    platform::NamedMutex& keepSingleInstanceMutex(std::unique_ptr<platform::NamedMutex> mutex);
    void releaseSingleInstanceMutex();

private:
    SaverMode m_saverMode = SaverMode::Config;
    std::int32_t m_parentWindow = 0;
    bool m_daemonHack = false;
    std::unique_ptr<platform::NamedMutex> m_singleInstanceMutex;
    bool m_isWin95 = false;
    bool m_isWin98 = false;
};
HostState& hostState();

inline const QString kMutexPrefix = QStringLiteral("VOVerovScreenSaver");

// Thrown by EndNow once the shut-down steps have run; the program entry catches it and returns the exit code.
struct EndNowRequest {
    int exitCode = 0;
    QString message; // for standard error when not empty
};

// Start steps register their shut-down step when they begin. The normal end and EndNow run every
// registered step once, newest first.
void BeginStartStep(std::function<void()> shutdownStep);
void RunShutdownSteps();
[[noreturn]] void EndNow();
// Ends like EndNow on a fault people must hear of: says why on standard error and exits with code 1.
[[noreturn]] void EndWithError(const QString& message);

// Reads the Windows-version flags into the host state.
void ComputeVersionFlags();
// Hides the taskbar window, reads the command line, carries out a password change, checks for a display and
// for the preview's window and takes the single-instance mutex; ends the process (EndNow) where the mode, a
// missing window or a timed-out wait says so, and with an error when there is no display.
void HostStartup(const QStringList& arguments);
void HostShutdown();

// "VOVerovScreenSaver" and the executable's file name without directory and last extension.
QString MutexNameFor(const QString& executablePath);

} // namespace saverhost
