#include "HostProcess.h"

#include "CommandLine.h"
#include "platform/Service.h"
#include "platform/system/Application.h"
#include "platform/system/NamedMutex.h"
#include "platform/system/PasswordLibrary.h"
#include "platform/system/SystemInfo.h"
#include "platform/x11/DisplayServer.h"

#include <QFileInfo>

#include <vector>

namespace saverhost {

using platform::service;

namespace {

std::vector<std::function<void()>>& shutdownSteps()
{
    static std::vector<std::function<void()>> steps;
    return steps;
}

void ChangePassword()
{
    const HostState& state = hostState();
    if (state.isWin95() || state.isWin98())
        service<platform::PasswordLibrary>().changePassword("SCRSAVE", state.parentWindow());
    EndNow();
}

// Every mode from here on shows windows. A preview in a window that does not exist, or in something that
// cannot hold a window, is bad input like a handle that is no number: the run ends at once, before it takes
// the mutex or loads the settings.
void RequireDisplay(const CommandLine& line)
{
    platform::DisplayServer& display = service<platform::DisplayServer>();
    if (const auto reason = display.unavailableReason())
        EndWithError(*reason);
    // The daemon's window 0 stands for the root window.
    const bool ownWindow = line.daemonHack && line.parentWindow == 0;
    if (line.mode == SaverMode::Preview && !ownWindow &&
        !display.isParentWindow(static_cast<std::uint32_t>(line.parentWindow)))
        EndNow();
}

// How long a second copy waits for the first to end before it gives up. ZOREL_SINGLE_INSTANCE_WAIT_MS, when
// it holds a shorter wait in milliseconds, shortens it (tests that run the program set it); anything else in
// it is ignored.
int SingleInstanceWaitMs()
{
    constexpr int kWaitMs = 10000;
    bool isNumber = false;
    const int wait = qEnvironmentVariableIntValue("ZOREL_SINGLE_INSTANCE_WAIT_MS", &isNumber);
    return isNumber && wait >= 0 && wait < kWaitMs ? wait : kWaitMs;
}

void TakeSingleInstanceMutex()
{
    const QString name = MutexNameFor(service<platform::SystemInfo>().executablePath());
    platform::NamedMutex& mutex =
        hostState().keepSingleInstanceMutex(service<platform::NamedMutexFactory>().open(name));
    // An abandoned mutex or a failed wait lets start-up go on; only a time-out ends it.
    if (mutex.wait(SingleInstanceWaitMs()) == platform::NamedMutex::WaitResult::TimedOut)
        EndNow();
}

} // namespace

void HostState::setRun(SaverMode mode, std::int32_t parentWindow, bool daemonHack)
{
    m_saverMode = mode;
    m_parentWindow = parentWindow;
    m_daemonHack = daemonHack;
}

void HostState::setVersionFlags(bool isWin95, bool isWin98)
{
    m_isWin95 = isWin95;
    m_isWin98 = isWin98;
}

platform::NamedMutex& HostState::keepSingleInstanceMutex(std::unique_ptr<platform::NamedMutex> mutex)
{
    m_singleInstanceMutex = std::move(mutex);
    return *m_singleInstanceMutex;
}

void HostState::releaseSingleInstanceMutex()
{
    if (m_singleInstanceMutex) {
        m_singleInstanceMutex->release();
        m_singleInstanceMutex.reset();
    }
}

HostState& hostState()
{
    static HostState state;
    return state;
}

void BeginStartStep(std::function<void()> shutdownStep)
{
    shutdownSteps().push_back(std::move(shutdownStep));
}

void RunShutdownSteps()
{
    auto& steps = shutdownSteps();
    while (!steps.empty()) {
        const std::function<void()> step = std::move(steps.back());
        steps.pop_back();
        step();
    }
}

void EndNow()
{
    RunShutdownSteps();
    throw EndNowRequest{};
}

void EndWithError(const QString& message)
{
    RunShutdownSteps();
    throw EndNowRequest{1, message};
}

void ComputeVersionFlags()
{
    const platform::WindowsVersionFlags flags = service<platform::SystemInfo>().versionFlags();
    hostState().setVersionFlags(flags.isWin95, flags.isWin98);
}

void HostStartup(const QStringList& arguments)
{
    BeginStartStep(HostShutdown);
    service<platform::Application>().setTaskbarWindowVisible(false);
    const auto line = ParseCommandLine(arguments, qEnvironmentVariable("XSCREENSAVER_WINDOW"));
    if (!line)
        EndNow();
    hostState().setRun(line->mode, line->parentWindow, line->daemonHack);
    if (line->mode == SaverMode::ChangePassword)
        ChangePassword();
    RequireDisplay(*line);
    // The daemon runs one process per monitor at once; they must not wait for each other.
    if (!line->daemonHack)
        TakeSingleInstanceMutex();
}

void HostShutdown()
{
    hostState().releaseSingleInstanceMutex();
    service<platform::Application>().setTaskbarWindowVisible(true);
}

QString MutexNameFor(const QString& executablePath)
{
    return kMutexPrefix + QFileInfo(executablePath).completeBaseName();
}

} // namespace saverhost
