#include "netupdate/StatsFileExport.h"
#include "netupdate/StatsFile.h"
#include "stats/SettingsStore.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <sys/resource.h>

using netupdate::ExportError;
using netupdate::ExportStatsFile;
using stats::SettingsStore;
using stats::SettingTable;

namespace {

// Figures other than the built-in ones, so that reading the file back shows in every setting, and every
// kind of character the message texts may hold.
SettingTable exportedTexts()
{
    const QStringList figures = {
        QStringLiteral("8,045,311,447"), QStringLiteral("07/01/2023"),    QStringLiteral("0.88"),
        QStringLiteral("-0.0105"),       QStringLiteral("5,210,000,000"), QStringLiteral("03/15/2024"),
        QStringLiteral("42.17"),
    };
    SettingTable texts;
    std::copy(figures.cbegin(), figures.cend(), texts.begin());
    texts[stats::ScreenSaverMsg] = QStringLiteral("Grüße, “ZOREL” – 100 € ½ \U0001F3AC");
    texts[stats::UpdateMsg] = QStringLiteral("Café = crème brûlée; a=b");
    texts[stats::UpdateUrl] = QStringLiteral("http://example.org/?a=1&b=2");
    texts[stats::WebUpdateUrl] = QStringLiteral("http://example.org/webstats.txt");
    return texts;
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArrayLiteral("(no file)");
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(content), content.size());
}

QString exportFailure(const QString& path)
{
    try {
        ExportStatsFile(exportedTexts(), path);
    } catch (const ExportError& error) {
        return error.text();
    }
    return QStringLiteral("(no failure)");
}

// Files may grow to a few bytes only while it lives; writing past that fails instead of raising SIGXFSZ.
class ScopedFileSizeLimit final {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = nullptr;
};

class StatsFileExportTest : public ::testing::Test {
protected:
    void SetUp() override { SettingsStore::instance().reset(); }
    void TearDown() override { SettingsStore::instance().reset(); }

    QString path(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

TEST_F(StatsFileExportTest, anExportedFileReadsBackAsExactlyTheTextsItWasWrittenFrom)
{
    const QString file = path(QStringLiteral("webstats.txt"));

    const SettingTable texts = exportedTexts();
    ExportStatsFile(texts, file);

    const QByteArray content = contentOf(file);
    EXPECT_EQ(content, netupdate::StatsFileText(texts));
    EXPECT_EQ(content.count("\r\n"), stats::SettingCount);
    EXPECT_TRUE(content.endsWith("WebUpdateUrl=http://example.org/webstats.txt\r\n"));
    netupdate::ApplyStatsFile(content);
    EXPECT_EQ(SettingsStore::instance().snapshot().SettingValues, texts);
    EXPECT_EQ(SettingsStore::instance().snapshot().SettingDefaults, texts);
}

TEST_F(StatsFileExportTest, anExistingFileIsReplacedWhole)
{
    const QString file = path(QStringLiteral("webstats.txt"));
    writeFile(file, QByteArray(100'000, 'x'));

    ExportStatsFile(exportedTexts(), file);

    EXPECT_EQ(contentOf(file), netupdate::StatsFileText(exportedTexts()));
}

TEST_F(StatsFileExportTest, aFileThatCannotBeCreatedIsAnErrorNamingIt)
{
    const QString file = path(QStringLiteral("no such folder/webstats.txt"));

    const QString failure = exportFailure(file);

    EXPECT_TRUE(failure.startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(file)))
        << failure.toStdString();
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(StatsFileExportTest, aWriteThatFailsPartWayLeavesTheExistingFileAsItWas)
{
    const QString file = path(QStringLiteral("webstats.txt"));
    const QByteArray previous = "WorldPresentPeople=1\r\n";
    writeFile(file, previous);

    QString failure;
    {
        const ScopedFileSizeLimit limit(64);
        failure = exportFailure(file);
    }

    EXPECT_TRUE(failure.startsWith(QStringLiteral("Cannot write file \"%1\". ").arg(file)))
        << failure.toStdString();
    EXPECT_EQ(contentOf(file), previous);
    EXPECT_EQ(QDir(path(QString())).entryList(QDir::Files), QStringList{QStringLiteral("webstats.txt")});
}

} // namespace
