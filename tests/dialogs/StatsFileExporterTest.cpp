/*
 * Checks that the stats file exporter asks a save dialog for a target, writes the texts there,
 * keeps the chosen path and offers it next time. The fixture points HOME and XDG_CONFIG_HOME at a
 * fresh temporary folder and installs the fake dialog as the save-file service, so each test
 * starts with an empty home and no remembered path. Members are built in declaration order, so
 * m_home must come before the variables that read its path. The service is uninstalled before the
 * dialog it refers to is destroyed.
 */
#include "dialogs/StatsFileExporter.h"
#include "netupdate/StatsFile.h"
#include "netupdate/StatsFileExport.h"
#include "platform/Service.h"
#include "platform/fakes/FakeSaveFileDialog.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using dialogs::StatsFileExporter;
using platform::FakeSaveFileDialog;

namespace {

// A complete table of built-in defaults with only the screen-saver message replaced, so each
// test's output differs from the defaults in that one entry.
stats::SettingTable texts(const QString& message)
{
    stats::SettingTable table;
    for (int index = 0; index < stats::SettingCount; ++index)
        table[index] = stats::BuiltInDefault(index);
    table[stats::ScreenSaverMsg] = message;
    return table;
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    // A marker instead of an empty array, so a missing file never matches expected content that
    // happens to be empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArrayLiteral("(no file)");
}

class StatsFileExporterTest : public ::testing::Test {
protected:
    QString homePath(const QString& name) const { return QDir(m_home.path()).filePath(name); }

    QTemporaryDir m_home;
    const ScopedEnv m_homeVariable{"HOME", QFile::encodeName(m_home.path())};
    const ScopedEnv m_configVariable{"XDG_CONFIG_HOME",
                                     QFile::encodeName(homePath(QStringLiteral("config")))};
    FakeSaveFileDialog m_dialog;
    const platform::ScopedService<platform::SaveFileDialog> m_installed{m_dialog};
    StatsFileExporter m_exporter;
};

TEST_F(StatsFileExporterTest, cancellingWritesNothingAndKeepsNoPath)
{
    // The fake dialog has no answer set here, which acts as a cancel.
    EXPECT_FALSE(m_exporter.exportTexts(nullptr, texts(QStringLiteral("never written"))));

    EXPECT_TRUE(m_exporter.path().isEmpty());
    ASSERT_EQ(m_dialog.asked.size(), 1);
    EXPECT_EQ(m_dialog.asked[0].DefaultSuffix, QStringLiteral("txt"));
    EXPECT_EQ(QDir(m_home.path()).entryList(QDir::Files), QStringList());
}

TEST_F(StatsFileExporterTest, theFirstExportStartsAtWebstatsOnTheDesktopElseInTheHomeFolder)
{
    // This first call cancels and keeps no path, so the second call still gets the default start,
    // now that a Desktop folder exists.
    m_exporter.exportTexts(nullptr, texts(QString()));
    ASSERT_TRUE(QDir(m_home.path()).mkdir(QStringLiteral("Desktop")));
    m_exporter.exportTexts(nullptr, texts(QString()));

    ASSERT_EQ(m_dialog.asked.size(), 2);
    EXPECT_EQ(m_dialog.asked[0].InitialPath, homePath(QStringLiteral("webstats")));
    EXPECT_EQ(m_dialog.asked[1].InitialPath, homePath(QStringLiteral("Desktop/webstats")));
}

TEST_F(StatsFileExporterTest, theChosenFileGetsTheTextsAndItsPathIsKeptAndOfferedNextTime)
{
    const QString chosen = homePath(QStringLiteral("stats.txt"));
    m_dialog.answer = chosen;
    // Non-ASCII characters check that the file holds exactly the bytes StatsFileText produces.
    const stats::SettingTable exported = texts(QStringLiteral("Edited, not applied: “ZOREL” ½"));

    EXPECT_TRUE(m_exporter.exportTexts(nullptr, exported));

    EXPECT_EQ(contentOf(chosen), netupdate::StatsFileText(exported));
    EXPECT_EQ(m_exporter.path(), chosen);
    // With the answer cleared, the dialog cancels, yet the earlier path stays both the dialog's
    // start and the exporter's path.
    m_dialog.answer.reset();
    EXPECT_FALSE(m_exporter.exportTexts(nullptr, exported));
    EXPECT_EQ(m_dialog.asked.last().InitialPath, chosen);
    EXPECT_EQ(m_exporter.path(), chosen);
}

TEST_F(StatsFileExporterTest, aFileThatCannotBeWrittenFailsButItsPathIsKeptForTheUpload)
{
    // The folder does not exist, so writing fails; the path is still kept so the upload can use
    // it.
    const QString chosen = homePath(QStringLiteral("missing folder/stats.txt"));
    m_dialog.answer = chosen;

    EXPECT_THROW(m_exporter.exportTexts(nullptr, texts(QString())), netupdate::ExportError);

    EXPECT_EQ(m_exporter.path(), chosen);
    EXPECT_FALSE(QFile::exists(chosen));
}

} // namespace
