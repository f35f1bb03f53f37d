#include "platform/settings/IniRegistry.h"
#include "platform/settings/SettingsFile.h"
#include "stats/SettingsStore.h"
#include "tests/support/SaverProcess.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <sys/resource.h>

using platform::SettingsFile;

namespace {

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The real program ending the normal way while its settings files change, or cannot be written.
class SettingsSaveProcessTest : public ::testing::Test {
protected:
    // The files hold every value, as a first run leaves them.
    void SetUp() override
    {
        platform::IniRegistry files(xdg.machineRegistryFile(), xdg.machineOverlayFile(),
                                    xdg.userRegistryFile());
        stats::SettingsStore store;
        store.LoadSettings(files);
        store.SaveSettings(files);
        ASSERT_TRUE(QFile::exists(xdg.userRegistryFile()));
    }

    // Changes the user's file as a person with an editor would.
    void editUserFile(const std::function<void(SettingsFile&)>& edit)
    {
        SettingsFile file = SettingsFile::parse(readBytes(xdg.userRegistryFile()));
        edit(file);
        QFile out(xdg.userRegistryFile());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(file.toBytes());
    }

    std::optional<QString> userValue(const QString& name) const
    {
        return SettingsFile::parse(readBytes(xdg.userRegistryFile())).value(stats::ValuesKey, name);
    }

    // Starts the full-screen saver headless and ends it the normal way once it has run for a while.
    void runSaver(const std::function<void()>& whileRunning)
    {
        saver.start({QStringLiteral("/s")});
        ASSERT_FALSE(saver.waitForExit(2000)) << "the saver ended by itself";
        whileRunning();
        saver.terminate();
        ASSERT_TRUE(saver.waitForExit(15000));
        EXPECT_FALSE(saver.crashed());
        EXPECT_EQ(saver.exitCode(), 0);
    }

    TemporaryXdg xdg;
    SaverProcess saver{xdg};
};

TEST_F(SettingsSaveProcessTest, aHandEditWhileTheSaverRunsIsKept)
{
    runSaver([this] {
        editUserFile([](SettingsFile& file) {
            file.setValue(stats::ValuesKey, QStringLiteral("ScreenSaverMsg"),
                          QStringLiteral("edited by hand"));
        });
    });
    EXPECT_EQ(userValue(QStringLiteral("ScreenSaverMsg")), QStringLiteral("edited by hand"));
}

TEST_F(SettingsSaveProcessTest, aSavePastTheFileSizeLimitIsReportedInOneLineAndTheRunEndsWell)
{
    // A value the file lost, so that the run has something to write.
    editUserFile([](SettingsFile& file) { file.removeValue(stats::ValuesKey, QStringLiteral("UpdateUrl")); });
    const QByteArray before = readBytes(xdg.userRegistryFile());
    saver.process().setProcessChannelMode(QProcess::SeparateChannels);
    saver.process().setChildProcessModifier([] {
        const rlimit limit{256, 256};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    runSaver([] {});

    const QString errors = QString::fromLocal8Bit(saver.process().readAllStandardError());
    EXPECT_EQ(errors.count(QLatin1Char('\n')), 1) << errors.toStdString();
    EXPECT_TRUE(errors.contains(xdg.userRegistryFile())) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("File too large"))) << errors.toStdString();
    EXPECT_EQ(readBytes(xdg.userRegistryFile()), before);
}

} // namespace
