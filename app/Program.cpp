/*
 * Runs the process from arguments to exit: host start-up and settings loading happen before the
 * QApplication exists, then the main form runs in the event loop, then the shutdown steps. Steps
 * are registered with BeginStartStep as the run proceeds, and an EndNowRequest thrown anywhere
 * inside ends the run with its exit code and optional message.
 */
#include "Program.h"

#include "MainForm.h"
#include "netupdate/WebStatThread.h"
#include "platform/Service.h"
#include "platform/settings/Registry.h"
#include "platform/system/Application.h"
#include "platform/system/FileSizeLimit.h"
#include "platform/system/TerminationSignals.h"
#include "saverhost/HostProcess.h"
#include "stats/SettingsStore.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>
#include <memory>

namespace {

QStringList argumentsOf(int argc, char** argv)
{
    // argv[0] is skipped; the rest is decoded from the local 8-bit encoding.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

void SaveSettings()
{
    // A registry error is printed to stderr and goes no further than here.
    try {
        stats::SettingsStore::instance().SaveSettings(platform::service<platform::Registry>());
    } catch (const stats::RegistryError& error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
}

void LoadSettings()
{
    // Begun before the web-update step, so the settings are saved only after background updates
    // have stopped.
    saverhost::BeginStartStep(SaveSettings);
    stats::SettingsStore::instance().LoadSettings(platform::service<platform::Registry>());
}

} // namespace

int RunProgram(int argc, char** argv)
{
    try {
        platform::reportFileSizeLimitAsWriteError();
        saverhost::ComputeVersionFlags();
        saverhost::HostStartup(argumentsOf(argc, argv));
        LoadSettings();
        QApplication application(argc, argv);
        platform::TerminationSignals terminationSignals;
        // Closing the windows and leaving the event loop with 0 lets exec return, so the normal
        // shutdown below still runs.
        QObject::connect(&terminationSignals, &platform::TerminationSignals::terminationRequested, [] {
            QApplication::closeAllWindows();
            QCoreApplication::exit(0);
        });
        platform::service<platform::Application>().setTitle(QStringLiteral("Zorel Film Screen Saver"));
        // Background web updates stop before the settings are saved.
        saverhost::BeginStartStep([] { netupdate::StopAllWebStatThreads(); });
        auto mainForm = std::make_unique<TMainForm>();
        mainForm->start();
        mainForm->show();
        QApplication::exec();
        // The form goes while QApplication still exists, before the shutdown steps.
        mainForm.reset();
        saverhost::RunShutdownSteps();
    } catch (const saverhost::EndNowRequest& end) {
        // Every begun start step has already been shut down.
        if (!end.message.isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(end.message));
        return end.exitCode;
    }
    return 0;
}
