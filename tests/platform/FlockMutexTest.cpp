/*
 * Tests where FlockMutex puts its lock file and what wait reports. The fixture sets
 * XDG_RUNTIME_DIR empty and XDG_CACHE_HOME to a temporary folder, so lockFilePathFor falls back to
 * a private folder under that cache. The tests expect that folder to be 0700 even if it already
 * existed open to everyone. They expect a folder replaced by a link to give an empty path, whose
 * wait fails at once, and a lock path that is a folder to fail at once. Relative XDG values are
 * ignored.
 */
#include "platform/system/FlockMutex.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using platform::FlockMutex;
using platform::NamedMutex;

namespace {

const QString kName = QStringLiteral("VOVerovScreenSaverzorel-saver");

// Without a runtime folder, as on a machine without a login manager.
class FlockMutexTest : public ::testing::Test {
protected:
    QString privateFolder() const { return cache.path() + QStringLiteral("/ZorelFilmScreenSaver"); }

    QTemporaryDir cache;
    // Members are built in declaration order, so cache exists before cacheHome reads its path.
    const ScopedEnv noRuntimeFolder{"XDG_RUNTIME_DIR", ""};
    const ScopedEnv cacheHome{"XDG_CACHE_HOME", QFile::encodeName(cache.path())};
};

mode_t permissionsOf(const QString& path)
{
    struct stat info = {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    // Keeps the permission, setuid, setgid and sticky bits; lstat does not follow a link, and a
    // failed lstat leaves 0.
    return info.st_mode & 07777;
}

TEST_F(FlockMutexTest, lockLivesInAFolderOnlyTheUserCanWrite)
{
    // Runs once with no folder and once with a folder at 0777, and both must end at 0700.
    for (const bool existedOpen : {false, true}) {
        SCOPED_TRACE(existedOpen ? "the folder was open to everyone" : "new folder");
        QDir(privateFolder()).removeRecursively();
        if (existedOpen) {
            QDir().mkpath(privateFolder());
            ::chmod(QFile::encodeName(privateFolder()).constData(), 0777);
        }
        const QString path = FlockMutex::lockFilePathFor(kName);
        EXPECT_EQ(path, privateFolder() + QLatin1Char('/') + kName + QStringLiteral(".lock"));
        // Checked before any lock is taken, so lockFilePathFor itself creates or tightens the
        // folder.
        EXPECT_EQ(permissionsOf(privateFolder()), 0700u);

        FlockMutex first(path);
        FlockMutex second(path);
        EXPECT_EQ(first.wait(0), NamedMutex::WaitResult::Acquired);
        // Two objects in one process exclude each other, so the lock belongs to each object, not
        // to the process.
        EXPECT_EQ(second.wait(0), NamedMutex::WaitResult::TimedOut);
    }
}

TEST_F(FlockMutexTest, aFolderSomeoneCouldHaveMadeForTheUserIsNotUsed)
{
    QTemporaryDir elsewhere;
    // The private folder becomes a link to a folder somewhere else.
    ASSERT_EQ(::symlink(QFile::encodeName(elsewhere.path()).constData(),
                        QFile::encodeName(privateFolder()).constData()),
              0);
    EXPECT_EQ(FlockMutex::lockFilePathFor(kName), QString());
    // Without a lock the start goes on at once instead of waiting.
    EXPECT_EQ(FlockMutex(QString()).wait(10000), NamedMutex::WaitResult::Failed);
}

TEST_F(FlockMutexTest, aLockPathThatIsAFolderFailsAtOnce)
{
    const QString path = FlockMutex::lockFilePathFor(kName);
    // Puts a folder where the lock file would go.
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_EQ(FlockMutex(path).wait(10000), NamedMutex::WaitResult::Failed);
}

TEST_F(FlockMutexTest, relativeRuntimeAndCacheFoldersAreIgnored)
{
    const QString lockFile = QLatin1Char('/') + kName + QStringLiteral(".lock");
    {
        // A relative runtime folder is skipped, and the cache folder is used.
        const ScopedEnv relativeRuntimeFolder{"XDG_RUNTIME_DIR", "run"};
        EXPECT_EQ(FlockMutex::lockFilePathFor(kName), privateFolder() + lockFile);
    }
    const ScopedEnv relativeCache{"XDG_CACHE_HOME", "cache"};
    // A relative cache folder is skipped too, leaving the default cache under the home folder.
    EXPECT_EQ(FlockMutex::lockFilePathFor(kName),
              QDir::homePath() + QStringLiteral("/.cache/ZorelFilmScreenSaver") + lockFile);
}

} // namespace
