/*
 * Runs the saver program as a child process for tests. The constructor builds its environment from
 * the caller's, pointed at the temporary XDG folders, and picks either the offscreen platform or
 * the given X display. start launches it with that environment, and setEnvironment changes only
 * what the next start uses. expectNoDisplay runs it to its end and checks its exit code, its
 * standard error and that no settings files were written.
 */
#include "SaverProcess.h"

#include <QFile>

#include <gtest/gtest.h>

SaverProcess::SaverProcess(const TemporaryXdg& xdg, const QString& display)
    : m_xdg(xdg)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), xdg.configHome());
    environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), xdg.configDir());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), xdg.runtimeDir());
    // With no display given, DISPLAY is removed as well, so the program cannot reach the caller's
    // X server through it.
    if (display.isEmpty()) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.remove(QStringLiteral("DISPLAY"));
    } else {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), display);
    }
    m_process.setProcessEnvironment(environment);
    // The program's standard error goes straight to the test's own, so its messages show in the
    // test log without being read here.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

void SaverProcess::start(const QStringList& arguments)
{
    m_process.start(program(), arguments);
    m_process.waitForStarted();
}

void SaverProcess::setEnvironment(const QString& name, const QString& value)
{
    // Starts from the environment already set, so earlier changes and the constructor's XDG values
    // stay.
    QProcessEnvironment environment = m_process.processEnvironment();
    if (value.isEmpty())
        environment.remove(name);
    else
        environment.insert(name, value);
    m_process.setProcessEnvironment(environment);
}

void SaverProcess::expectNoDisplay(const QStringList& arguments, const QString& why)
{
    // Standard error is kept apart here so it can be read back below instead of being forwarded.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    start(arguments);
    ASSERT_TRUE(waitForExit(15000));
    EXPECT_FALSE(crashed());
    EXPECT_EQ(exitCode(), 1);
    const QString errors = QString::fromLocal8Bit(m_process.readAllStandardError());
    // One line means exactly one newline, e.g. "cannot start: no such screen\n" counts 1.
    EXPECT_EQ(errors.count(QLatin1Char('\n')), 1) << errors.toStdString();
    EXPECT_TRUE(errors.contains(why)) << errors.toStdString();
    EXPECT_FALSE(QFile::exists(m_xdg.userRegistryFile()) || QFile::exists(m_xdg.machineRegistryFile()));
}

bool SaverProcess::waitForExit(int timeoutMs)
{
    return m_process.waitForFinished(timeoutMs);
}

QString SaverProcess::program()
{
    return binaryDir() + QStringLiteral("/zorel-saver");
}
