#include "SaverProcess.h"

SaverProcess::SaverProcess(const TemporaryXdg& xdg, const QString& display)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), xdg.configHome());
    environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), xdg.configDir());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), xdg.runtimeDir());
    if (display.isEmpty()) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.remove(QStringLiteral("DISPLAY"));
    } else {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), display);
    }
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

void SaverProcess::start(const QStringList& arguments)
{
    m_process.start(program(), arguments);
    m_process.waitForStarted();
}

bool SaverProcess::waitForExit(int timeoutMs)
{
    return m_process.waitForFinished(timeoutMs);
}

QString SaverProcess::program()
{
    return binaryDir() + QStringLiteral("/zorel-saver");
}
