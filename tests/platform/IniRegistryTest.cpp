/*
 * Tests IniRegistry, the INI-file registry that SettingsStore loads from and saves to. It is built
 * from three paths: the machine file, the machine overlay and the user file. The fixture builds
 * each registry from the TemporaryXdg paths. loadChangeAndSave runs a whole load, change and save
 * cycle, and loaded reads a fresh snapshot back from disk. The tests cover exact round trips and
 * failed saves that keep the old file and report one line. They check that links, pipes, devices
 * and other users' files are never replaced and that held locks do not stop a save. They check how
 * machine values split between the machine file and the overlay, how concurrent saves merge, and
 * that mode, group, folder permissions, size limits and relative XDG paths are handled.
 */
#include "platform/settings/IniRegistry.h"
#include "platform/files/Descriptor.h"
#include "platform/files/FileLock.h"
#include "platform/files/OwnFolder.h"
#include "platform/settings/SettingsFile.h"
#include "platform/system/FileSizeLimit.h"
#include "stats/SettingsStore.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using platform::IniRegistry;
using platform::RegistryRoot;
using platform::SettingsFile;
using namespace stats;

namespace {

// Root passed to every openKey and flush below.
constexpr auto HKCU = RegistryRoot::CurrentUser;
// Someone who is not the running user.
constexpr uid_t kOtherUser = 4321;

// A file that cannot be opened reads as empty, so a missing file and an empty file compare equal.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Parent folders are made first; a failed ASSERT here returns only from this helper, not from the
// calling test.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// What lies at a path: the same entry, untouched, has the same inode, type and content.
struct Entry {
    // A failed lstat leaves inode and mode 0, so a missing entry equals only another missing
    // entry.
    ino_t inode = 0;
    mode_t mode = 0;
    // Filled only for regular files; see entryAt.
    QByteArray content;
    bool operator==(const Entry&) const = default;
};

// Same as the lock test's helper: permission bits of the entry itself, links not followed.
mode_t permissionsOf(const QString& path)
{
    struct stat info = {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

// lstat records a link as the link, so replacing a link with a file changes both inode and mode.
Entry entryAt(const QString& path)
{
    struct stat info = {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    Entry entry{info.st_ino, info.st_mode, {}};
    // Only regular files are read, so a named pipe or device in the folder is never opened.
    if (S_ISREG(info.st_mode))
        entry.content = readBytes(path);
    return entry;
}

// The exit code of body() run in a child process, with the child's standard error written to errorFile.
int runInChild(const QString& errorFile, const std::function<int()>& body)
{
    // The child's limits, mounts' environment changes and signals stay out of the test process.
    const pid_t child = ::fork();
    if (child == 0) {
        // Truncated on each run, so errorFile holds only this child's output.
        const int errors =
            ::open(QFile::encodeName(errorFile).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(errors, STDERR_FILENO);
        // _Exit skips atexit handlers and stdio flushing, so buffered output inherited from the
        // parent is not printed twice.
        std::_Exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal reports 128 plus its number; for example SIGXFSZ, sent by default
    // when RLIMIT_FSIZE is exceeded and fatal by default, gives 153 on Linux.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class IniRegistryTest : public ::testing::Test {
protected:
    IniRegistry registry() const
    {
        // Argument order is machine file, machine overlay, user file.
        return IniRegistry(xdg.machineRegistryFile(), xdg.machineOverlayFile(), xdg.userRegistryFile());
    }

    // Loads the store from the files, lets change() alter it and saves it; true when the save succeeded.
    bool loadChangeAndSave(const std::function<void(SettingsStore&)>& change)
    {
        IniRegistry files = registry();
        SettingsStore store;
        store.LoadSettings(files);
        change(store);
        // Only RegistryError turns into false; any other exception still fails the test.
        try {
            store.SaveSettings(files);
            return true;
        } catch (const RegistryError&) {
            return false;
        }
    }

    // A new registry and store, so only what reached the files is seen.
    SettingsData loaded() const
    {
        IniRegistry files = registry();
        SettingsStore store;
        store.LoadSettings(files);
        return store.snapshot();
    }

    QString userFolder() const { return QFileInfo(xdg.userRegistryFile()).path(); }
    QStringList userFolderEntries() const
    {
        // System adds entries such as named pipes and device files, which the obstacle test must
        // see.
        return QDir(userFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    }

    TemporaryXdg xdg;
};

TEST_F(IniRegistryTest, filesAtTheXdgPathsAreReadAsPeopleWriteThem)
{
    EXPECT_EQ(IniRegistry::userFilePath(), xdg.userRegistryFile());
    EXPECT_EQ(IniRegistry::machineFilePath(), xdg.machineRegistryFile());
    EXPECT_EQ(IniRegistry::machineOverlayFilePath(), xdg.machineOverlayFile());
    // Section and key in lower case and blanks around the equals sign; they must still be matched
    // and trimmed.
    writeBytes(xdg.userRegistryFile(), "# Written by hand\n"
                                       "[software\\zorelfilmscreensaver\\values]\n"
                                       "ScreenSaverMsg = Hello; world\n"
                                       "UPDATEURL=Tom, Dick\n"
                                       "[Software\\ZorelFilmScreenSaver\\Options]\n"
                                       "autowebupdate=0\n");
    // The machine file's Defaults section supplies a value that the user file lacks.
    writeBytes(xdg.machineRegistryFile(), "[Software\\ZorelFilmScreenSaver\\Defaults]\n"
                                          "WorldPresentPeople=7,000,000,000\n");

    // The comment line is no reason for a failure.
    EXPECT_TRUE(loadChangeAndSave([](SettingsStore&) {}));
    const SettingsData data = loaded();
    // Neither the semicolon nor the comma splits or ends the value.
    EXPECT_EQ(data.SettingValues[ScreenSaverMsg], QStringLiteral("Hello; world"));
    EXPECT_EQ(data.SettingValues[UpdateUrl], QStringLiteral("Tom, Dick"));
    EXPECT_EQ(data.AutoWebUpdate, 0);
    EXPECT_EQ(data.SettingValues[WorldPresentPeople], QStringLiteral("7,000,000,000"));

    const QByteArray user = readBytes(xdg.userRegistryFile());
    // The save keeps the hand-written comment and the original spelling of the heading at the top.
    EXPECT_TRUE(user.startsWith("# Written by hand\n[software\\zorelfilmscreensaver\\values]\n"))
        << user.constData();
    const SettingsFile file = SettingsFile::parse(user);
    // The save also writes the built-in defaults into the user file.
    EXPECT_EQ(file.value(DefaultsKey, QStringLiteral("WebUpdateUrl")), BuiltInDefault(WebUpdateUrl));
    EXPECT_EQ(file.value(FtpKey, QStringLiteral("FtpPort")), QStringLiteral("21"));
}

TEST_F(IniRegistryTest, everyValueComesBackExactlyAsItWasSaved)
{
    QString controls;
    // All control characters 0 to 0x1f, plus DEL below.
    for (char16_t c = 0; c < 0x20; ++c)
        controls += QChar(c);
    controls += QChar(0x7f);
    QString large;
    const QString pattern = QStringLiteral("Grüße; \\ \"q\", \r\n\t ");
    // The pattern has 18 characters, so the loop stops at 58255 copies, 1048590 characters, the
    // first length past 1 MiB.
    while (large.size() < 1024 * 1024)
        large += pattern;
    const QString values[] = {
        QStringLiteral(";"),
        QStringLiteral("Hello; world"),
        QStringLiteral(", "),
        QStringLiteral("Tom, Dick"),
        QStringLiteral("\"quoted\" and 'single'"),
        QStringLiteral("C:\\tmp\\new.txt"),
        QStringLiteral("\\\\server\\share\\"),
        QStringLiteral("   leading blanks"),
        QStringLiteral("trailing blanks \t "),
        QStringLiteral(" "),
        QStringLiteral("@Variant(\\0\\0\\0\x7fQPixmap)"),
        QStringLiteral("Grüße, 日本語, \U0001F600"),
        controls,
        QStringLiteral("# not a comment"),
        QStringLiteral("[not a key]"),
        QStringLiteral("=x=y="),
        QString(QChar(0xD800)) + QStringLiteral("lone surrogates") + QChar(0xDFFF),
        QString(),
        large,
    };
    {
        IniRegistry files = registry();
        // true lets openKey create the key; the read below passes false and so needs the null
        // check.
        const auto key = files.openKey(HKCU, ValuesKey, true);
        for (std::size_t i = 0; i < std::size(values); ++i)
            ASSERT_TRUE(key->writeString(QStringLiteral("Value%1").arg(i), values[i]));
        // The inner scope ends this registry before a second one reads the files.
        ASSERT_TRUE(files.flush(HKCU));
    }
    IniRegistry files = registry();
    const auto key = files.openKey(HKCU, ValuesKey, false);
    ASSERT_TRUE(key);
    for (std::size_t i = 0; i < std::size(values); ++i) {
        // hasValue tells the empty value apart from a missing one, which readString alone might
        // not.
        ASSERT_TRUE(key->hasValue(QStringLiteral("Value%1").arg(i))) << i;
        // EXPECT_TRUE with == avoids printing both strings on failure, which for large would be
        // over a megabyte.
        EXPECT_TRUE(key->readString(QStringLiteral("Value%1").arg(i)) == values[i]) << i;
    }
}

TEST_F(IniRegistryTest, failedSaveOnAFullDiskOrPastASizeLimitKeepsTheOldFileAndSaysSoInOneLine)
{
    // A first save leaves a baseline file to compare against.
    ASSERT_TRUE(loadChangeAndSave([](SettingsStore&) {}));
    const QByteArray before = readBytes(xdg.userRegistryFile());
    const QString errorFile = xdg.configDir() + QStringLiteral("/stderr.txt");
    struct Limit {
        const char* name;
        std::function<bool()> apply; // false: this machine cannot set the limit up
        QString folder;              // where the settings are
        const char* reason;
    };
    QTemporaryDir mountPoint;
    const auto unmount =
        qScopeGuard([&] { ::umount2(QFile::encodeName(mountPoint.path()).constData(), MNT_DETACH); });
    const Limit limits[] = {
        {"a full disk",
         [&] {
             // A disk of 1 MiB holding the settings, then filled to the last byte.
             const QByteArray where = QFile::encodeName(mountPoint.path());
             // Mounting needs privileges; false sends the child to exit code 2 and the case is
             // noted and skipped.
             if (::mount("tmpfs", where.constData(), "tmpfs", 0, "size=1m") != 0)
                 return false;
             const QString folder = mountPoint.path() + QStringLiteral("/ZorelFilmScreenSaver");
             QDir().mkpath(folder);
             writeBytes(folder + QStringLiteral("/registry.ini"), before);
             QFile filler(mountPoint.path() + QStringLiteral("/filler"));
             // Unbuffered, so each 4096-byte write reaches the file system and the first failing
             // one ends the loop.
             filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
             while (filler.write(QByteArray(4096, 'x')) > 0) {
             }
             // Runs in the child, so only the child's user file moves onto the full disk.
             qputenv("XDG_CONFIG_HOME", where);
             return true;
         },
         mountPoint.path() + QStringLiteral("/ZorelFilmScreenSaver"), "No space left on device"},
        {"a file size limit",
         [&] {
             platform::reportFileSizeLimitAsWriteError();
             // Soft and hard limits equal the baseline size, so the old file fits but any longer
             // one cannot be written.
             const rlimit limit{static_cast<rlim_t>(before.size()), static_cast<rlim_t>(before.size())};
             return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
         },
         userFolder(), "File too large"},
    };
    for (const Limit& limit : limits) {
        SCOPED_TRACE(limit.name);
        const int exitCode = runInChild(errorFile, [&] {
            if (!limit.apply())
                return 2;
            // userFilePath is read here, after apply, so it sees the XDG_CONFIG_HOME set for the
            // full disk.
            IniRegistry files(xdg.machineRegistryFile(), xdg.machineOverlayFile(),
                              IniRegistry::userFilePath());
            SettingsStore store;
            store.LoadSettings(files);
            // The new file is at least 8192 bytes longer than the baseline, so it cannot fit under
            // either limit.
            store.setSettingValue(ScreenSaverMsg, QString(8192, QLatin1Char('m')));
            try {
                store.SaveSettings(files);
            } catch (const RegistryError& error) {
                // A thrown error also gives one line, but exit code 1.
                std::fprintf(stderr, "%s\n", error.what());
                return 1;
            }
            return 0;
        });
        if (exitCode == 2) {
            std::printf("[  NOTE    ] %s cannot be set up here\n", limit.name);
            continue;
        }
        const QString& folder = limit.folder;
        // 0 means SaveSettings returned without throwing, so the error line must come from the
        // save itself.
        EXPECT_EQ(exitCode, 0);
        EXPECT_EQ(readBytes(folder + QStringLiteral("/registry.ini")), before);
        // Hidden includes dot files, so no temporary file may be left beside registry.ini.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("registry.ini")});
        const QString errors = QString::fromUtf8(readBytes(errorFile));
        // Exactly one line that names the file and the system's error text.
        EXPECT_EQ(errors.count(QLatin1Char('\n')), 1) << errors.toStdString();
        EXPECT_TRUE(errors.contains(folder + QStringLiteral("/registry.ini"))) << errors.toStdString();
        EXPECT_TRUE(errors.contains(QLatin1String(limit.reason))) << errors.toStdString();
    }
}

struct Obstacle {
    const char* name;
    // Puts something that is not a regular file of the running user at the path; false when this process
    // may not make it (making another user's file or a device takes root).
    std::function<bool(const QString& path, const QString& folder)> make;
};

TEST_F(IniRegistryTest, onlyARegularFileOfTheRunningUserIsEverReplaced)
{
    // Changing a file's owner to another user takes root; otherwise the lambda returns false.
    const auto otherUsersFile = [](const QString& path) {
        writeBytes(path, "[Software\\ZorelFilmScreenSaver\\Values]\nUpdateMsg=theirs\n");
        return ::chown(QFile::encodeName(path).constData(), kOtherUser, kOtherUser) == 0;
    };
    // Target first, then the path of the new link.
    const auto linkTo = [](const QString& target, const QString& path) {
        return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) == 0;
    };
    const Obstacle obstacles[] = {
        {"a link to another user's file",
         [&](const QString& path, const QString& folder) {
             // The link is made only if the other user's file was.
             return otherUsersFile(folder + QStringLiteral("/theirs.ini")) &&
                    linkTo(folder + QStringLiteral("/theirs.ini"), path);
         }},
        {"a link to a device",
         [&](const QString& path, const QString& folder) {
             const QByteArray device = QFile::encodeName(folder + QStringLiteral("/zero"));
             // Making a device node takes root, so without it the case is skipped.
             return ::mknod(device.constData(), S_IFCHR | 0666, makedev(1, 5)) == 0 &&
                    linkTo(folder + QStringLiteral("/zero"), path);
         }},
        {"a link to a file of the user's own",
         [&](const QString& path, const QString& folder) {
             writeBytes(folder + QStringLiteral("/mine.ini"), "[Software\\ZorelFilmScreenSaver\\Values]\n");
             return linkTo(folder + QStringLiteral("/mine.ini"), path);
         }},
        {"another user's file", [&](const QString& path, const QString&) { return otherUsersFile(path); }},
        {"a named pipe",
         [](const QString& path, const QString&) {
             // Opening a named pipe for reading blocks until a writer appears, so a save that
             // opened the path plainly would hang.
             return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
         }},
    };
    for (const Obstacle& obstacle : obstacles) {
        SCOPED_TRACE(obstacle.name);
        // A fresh folder each round keeps one obstacle from affecting the next.
        QDir(userFolder()).removeRecursively();
        QDir().mkpath(userFolder());
        if (!obstacle.make(xdg.userRegistryFile(), userFolder())) {
            std::printf("[  NOTE    ] %s cannot be made here\n", obstacle.name);
            continue;
        }
        const QStringList entries = userFolderEntries();
        QMap<QString, Entry> before;
        for (const QString& name : entries)
            before[name] = entryAt(userFolder() + QLatin1Char('/') + name);

        testing::internal::CaptureStderr();
        // Whether the save reports success is not checked; only that nothing in the folder
        // changes.
        loadChangeAndSave(
            [](SettingsStore& store) { store.setSettingValue(UpdateMsg, QStringLiteral("new")); });
        const std::string errors = testing::internal::GetCapturedStderr();
        // The error output must name the user file.
        EXPECT_NE(errors.find(xdg.userRegistryFile().toStdString()), std::string::npos) << errors;

        // No entry added, such as a leftover temporary, and none removed.
        EXPECT_EQ(userFolderEntries(), entries);
        for (const QString& name : entries)
            EXPECT_EQ(entryAt(userFolder() + QLatin1Char('/') + name), before[name]) << name.toStdString();
    }
}

TEST_F(IniRegistryTest, lockFilesAndAHeldLockNeverHoldTheSaveForLong)
{
    // What an older layout left behind, and another process in the middle of a save that never ends.
    ASSERT_TRUE(QDir().mkpath(xdg.userRegistryFile() + QStringLiteral(".lock")));
    writeBytes(xdg.machineRegistryFile() + QStringLiteral(".lock"), "stale");
    // A separate descriptor on the user folder takes its lock, as another saving process would,
    // and holds it until the test ends.
    const platform::Descriptor other(
        ::open(QFile::encodeName(userFolder()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_EQ(platform::lockWithin(other.fd(), std::chrono::milliseconds(0)), platform::LockResult::Acquired);

    EXPECT_TRUE(loadChangeAndSave(
        [](SettingsStore& store) { store.setSettingValue(UpdateMsg, QStringLiteral("saved")); }));
    // The save still went through and its value is on disk.
    EXPECT_EQ(loaded().SettingValues[UpdateMsg], QStringLiteral("saved"));
}

TEST(FolderLockTest, holdsTheFolderForAsLongAsItLives)
{
    QTemporaryDir folder;
    // The lock is taken through OwnFolder and tested through a second descriptor of the same
    // folder.
    const platform::OwnFolder own(folder.path());
    const platform::Descriptor other(
        ::open(QFile::encodeName(folder.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    {
        const platform::FolderLock lock(own, std::chrono::milliseconds(0));
        // Two descriptors in one process exclude each other while the lock lives.
        EXPECT_EQ(platform::lockWithin(other.fd(), std::chrono::milliseconds(0)),
                  platform::LockResult::TimedOut);
    }
    // Leaving the scope releases the lock.
    EXPECT_EQ(platform::lockWithin(other.fd(), std::chrono::milliseconds(0)), platform::LockResult::Acquired);
}

TEST_F(IniRegistryTest, machineValuesTheMachineFileCannotTakeAreKeptInTheUsersOwnStore)
{
    // A plain file where the machine-wide folder belongs: no one, root included, can write there.
    writeBytes(xdg.configDir() + QStringLiteral("/ZorelFilmScreenSaver"), "");
    EXPECT_TRUE(loadChangeAndSave([](SettingsStore& store) {
        store.setSettingValue(WorldPresentPeople, QStringLiteral("8,000,000,000"));
        // modify changes a stored default directly, not a value.
        store.modify([](SettingsData& data) {
            data.SettingDefaults[ZorelPresentDate] = QStringLiteral("01/01/2024");
        });
    }));

    const SettingsData data = loaded();
    EXPECT_EQ(data.SettingValues[WorldPresentPeople], QStringLiteral("8,000,000,000"));
    EXPECT_EQ(data.SettingDefaults[ZorelPresentDate], QStringLiteral("01/01/2024"));
    // Changing the stored default leaves the value at the built-in default.
    EXPECT_EQ(data.SettingValues[ZorelPresentDate], BuiltInDefault(ZorelPresentDate));
    // Machine values the machine file cannot take land in the overlay, not in the user file.
    const SettingsFile overlay = SettingsFile::parse(readBytes(xdg.machineOverlayFile()));
    EXPECT_EQ(overlay.value(ValuesKey, QStringLiteral("WorldPresentPeople")),
              QStringLiteral("8,000,000,000"));
    EXPECT_FALSE(SettingsFile::parse(readBytes(xdg.userRegistryFile()))
                     .value(ValuesKey, QStringLiteral("WorldPresentPeople")));
}

TEST_F(IniRegistryTest, theAdministratorsFileStaysTheBaseAndTheUsersStoreHoldsOnlyWhatDiffers)
{
    const QByteArray administrators = "[Software\\ZorelFilmScreenSaver\\Values]\n"
                                      "WorldPresentPeople=7,000,000,000\n"
                                      "ZorelPresentPeople=5,000,000,000\n";
    writeBytes(xdg.machineRegistryFile(), administrators);
    // After the change of owner the machine file belongs to another user; the test expects it left
    // alone even when run as root.
    if (::chown(QFile::encodeName(xdg.machineRegistryFile()).constData(), kOtherUser, kOtherUser) != 0)
        GTEST_SKIP() << "making a file of another user takes root";

    testing::internal::CaptureStderr();
    EXPECT_TRUE(loadChangeAndSave([](SettingsStore& store) {
        store.setSettingValue(WorldPresentPeople, QStringLiteral("8,000,000,000"));
    }));
    // Not being allowed to write the machine-wide file is the normal case: nothing to report.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(readBytes(xdg.machineRegistryFile()), administrators);
    SettingsFile overlay = SettingsFile::parse(readBytes(xdg.machineOverlayFile()));
    EXPECT_EQ(overlay.value(ValuesKey, QStringLiteral("WorldPresentPeople")),
              QStringLiteral("8,000,000,000"));
    // The overlay holds only the value that differs from the machine file.
    EXPECT_FALSE(overlay.value(ValuesKey, QStringLiteral("ZorelPresentPeople")));

    // The administrator's later change still reaches the user where the user's store holds nothing.
    writeBytes(xdg.machineRegistryFile(), "[Software\\ZorelFilmScreenSaver\\Values]\n"
                                          "WorldPresentPeople=7,000,000,000\n"
                                          "ZorelPresentPeople=6,000,000,000\n");
    SettingsData data = loaded();
    EXPECT_EQ(data.SettingValues[WorldPresentPeople], QStringLiteral("8,000,000,000"));
    // The user's own value wins, and the one the overlay lacks follows the machine file.
    EXPECT_EQ(data.SettingValues[ZorelPresentPeople], QStringLiteral("6,000,000,000"));

    // A value that comes back to the administrator's leaves the user's store.
    EXPECT_TRUE(loadChangeAndSave([](SettingsStore& store) {
        store.setSettingValue(WorldPresentPeople, QStringLiteral("7,000,000,000"));
    }));
    overlay = SettingsFile::parse(readBytes(xdg.machineOverlayFile()));
    // Matching the machine file again removes the entry from the overlay.
    EXPECT_FALSE(overlay.value(ValuesKey, QStringLiteral("WorldPresentPeople")));
    EXPECT_EQ(loaded().SettingValues[WorldPresentPeople], QStringLiteral("7,000,000,000"));
}

TEST_F(IniRegistryTest, aWritableMachineFileIsWrittenAndTheUsersCopiesLeave)
{
    // The machine file does not exist yet, so the overlay alone supplies 1.
    writeBytes(xdg.machineOverlayFile(), "[Software\\ZorelFilmScreenSaver\\Values]\nWorldPresentPeople=1\n");
    EXPECT_EQ(loaded().SettingValues[WorldPresentPeople], QStringLiteral("1"));
    EXPECT_TRUE(loadChangeAndSave(
        [](SettingsStore& store) { store.setSettingValue(WorldPresentPeople, QStringLiteral("2")); }));
    // The machine file is the user's own here, so the save writes it.
    EXPECT_EQ(SettingsFile::parse(readBytes(xdg.machineRegistryFile()))
                  .value(ValuesKey, QStringLiteral("WorldPresentPeople")),
              QStringLiteral("2"));
    // The overlay's copy goes, so it cannot hide later machine values.
    EXPECT_FALSE(SettingsFile::parse(readBytes(xdg.machineOverlayFile()))
                     .value(ValuesKey, QStringLiteral("WorldPresentPeople")));
    EXPECT_EQ(loaded().SettingValues[WorldPresentPeople], QStringLiteral("2"));
}

TEST_F(IniRegistryTest, aSaveWritesWhatTheRunChangedAndKeepsWhatOthersWroteMeanwhile)
{
    // Two first runs at once: the one that saves last writes its defaults only where the files hold nothing.
    {
        IniRegistry firstFiles = registry();
        SettingsStore firstRun;
        // firstRun loads before the other run saves and saves after it.
        firstRun.LoadSettings(firstFiles);
        ASSERT_TRUE(loadChangeAndSave([](SettingsStore& store) {
            store.setSettingValue(ScreenSaverMsg, QStringLiteral("from a dialog"));
        }));
        // firstRun did not change ScreenSaverMsg, so the other run's value stays.
        firstRun.SaveSettings(firstFiles);
    }
    EXPECT_EQ(loaded().SettingValues[ScreenSaverMsg], QStringLiteral("from a dialog"));
    // firstRun's defaults fill places where the files held nothing.
    EXPECT_EQ(loaded().SettingValues[WorldPresentRate], BuiltInDefault(WorldPresentRate));

    // A long run loads; meanwhile another run stores values and a person edits the file.
    IniRegistry files = registry();
    SettingsStore longRun;
    // longRun loads before the second dialog and the hand edit, and saves after both.
    longRun.LoadSettings(files);
    ASSERT_TRUE(loadChangeAndSave([](SettingsStore& store) {
        store.setSettingValue(ScreenSaverMsg, QStringLiteral("from a second dialog"));
        store.setSettingValue(WorldPresentRate, QStringLiteral("1.5"));
    }));
    SettingsFile handEdited = SettingsFile::parse(readBytes(xdg.userRegistryFile()));
    handEdited.setValue(ValuesKey, QStringLiteral("UpdateUrl"), QStringLiteral("http://edited.example.org"));
    handEdited.setValue(FtpKey, QStringLiteral("FtpHost"), QStringLiteral("ftp.edited.example.org"));
    // Written straight to the file, as an editor would, bypassing the registry.
    writeBytes(xdg.userRegistryFile(), handEdited.toBytes());

    // Then the long run's web update brings a figure and a message, and the run ends.
    longRun.modify([](SettingsData& data) {
        data.SettingDefaults[WorldPresentPeople] = QStringLiteral("8,000,000,000");
        data.SettingValues[WorldPresentPeople] = QStringLiteral("8,000,000,000");
        data.SettingValues[ScreenSaverMsg] = QStringLiteral("from the web");
    });
    longRun.SaveSettings(files);

    const SettingsData data = loaded();
    // The later write of the same value wins; every other value stays as the others left it.
    EXPECT_EQ(data.SettingValues[ScreenSaverMsg], QStringLiteral("from the web"));
    EXPECT_EQ(data.SettingDefaults[WorldPresentPeople], QStringLiteral("8,000,000,000"));
    EXPECT_EQ(data.SettingValues[WorldPresentPeople], QStringLiteral("8,000,000,000"));
    // longRun loaded a different rate but never changed it, so the rate saved meanwhile stays.
    EXPECT_EQ(data.SettingValues[WorldPresentRate], QStringLiteral("1.5"));
    EXPECT_EQ(data.SettingValues[UpdateUrl], QStringLiteral("http://edited.example.org"));
    EXPECT_EQ(data.Ftp.FtpHost, QStringLiteral("ftp.edited.example.org"));
}

TEST_F(IniRegistryTest, aLinkSwappedInAndOutDuringSavesIsNeverFollowed)
{
    // What another user who may write the settings folder can do: make the settings file and a link to a
    // secret file of the running user trade places again and again while saves run. The secret is long, so
    // that a save that reads it takes long enough for the names to trade places in between.
    QTemporaryDir elsewhere;
    const QString secret = elsewhere.filePath(QStringLiteral("secret"));
    // A valid section first, so a save that read the secret as settings would carry
    // UpdateMsg=SECRET into the folder.
    QByteArray secretText = "[Software\\ZorelFilmScreenSaver\\Values]\nUpdateMsg=SECRET\n";
    while (secretText.size() < 1024 * 1024)
        secretText += "# keep this to yourself\n";
    writeBytes(secret, secretText);
    // The permissions are checked afterwards, so a chmod through the link would show.
    ASSERT_EQ(::chmod(QFile::encodeName(secret).constData(), 0600), 0);
    ASSERT_TRUE(loadChangeAndSave([](SettingsStore&) {}));

    // An O_PATH descriptor lets the swapper keep working on this folder by name with the *at
    // calls.
    const int folder = ::open(QFile::encodeName(userFolder()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    const auto closeFolder = qScopeGuard([folder] { ::close(folder); });
    const QByteArray target = QFile::encodeName(secret);
    std::atomic<bool> stop{false};
    std::atomic<int> swaps{0};
    // Each round a fresh link trades places with the settings file and back, so a save that replaces the
    // link does not end the game.
    std::thread swapper([&] {
        while (!stop) {
            ::symlinkat(target.constData(), folder, "link.new");
            ::renameat(folder, "link.new", folder, "link");
            for (int i = 0; i < 2; ++i) {
                // Two exchanges per round put both names back; on a file system without
                // RENAME_EXCHANGE the call fails and swaps stays 0.
                if (::renameat2(folder, "registry.ini", folder, "link", RENAME_EXCHANGE) == 0)
                    ++swaps;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        }
    });
    int saved = 0;
    testing::internal::CaptureStderr();
    // Each round builds a new registry, so every flush opens the folder and file afresh.
    for (int i = 0; i < 200; ++i) {
        IniRegistry files = registry();
        EXPECT_TRUE(files.openKey(HKCU, ValuesKey, true)
                        ->writeString(QStringLiteral("ScreenSaverMsg"), QString::number(i)));
        saved += files.flush(HKCU) ? 1 : 0;
    }
    stop = true;
    swapper.join();
    // Errors are expected while names trade places, so the captured output is dropped.
    testing::internal::GetCapturedStderr();
    if (swaps == 0)
        GTEST_SKIP() << "this file system cannot exchange two names";

    // At least one save must still succeed under the swapping.
    EXPECT_GT(saved, 0);
    EXPECT_EQ(readBytes(secret), secretText);
    EXPECT_EQ(permissionsOf(secret), 0600u);
    for (const QString& name : userFolderEntries()) {
        const QString path = userFolder() + QLatin1Char('/') + name;
        if (QFileInfo(path).isSymLink())
            continue;
        // Links are skipped because the link itself points at the secret; any regular file holding
        // SECRET means it was copied in.
        EXPECT_FALSE(readBytes(path).contains("SECRET")) << name.toStdString();
    }
}

TEST_F(IniRegistryTest, aReplacedFileKeepsItsModeAndGroup)
{
    ASSERT_TRUE(loadChangeAndSave([](SettingsStore&) {}));
    const QByteArray path = QFile::encodeName(xdg.userRegistryFile());
    const bool root = ::geteuid() == 0;
    const struct {
        mode_t mode;
        gid_t group;
    } cases[] = {{0444, ::getegid()}, {0000, ::getegid()}, {0640, kOtherUser}, {0604, kOtherUser}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        if (!root && (c.group != ::getegid() || (c.mode & 0400) == 0)) {
            std::printf("[  NOTE    ] mode %o with group %u takes root here\n", c.mode, c.group);
            continue;
        }
        // An owner of -1 leaves the owner unchanged and sets only the group.
        ASSERT_EQ(::chown(path.constData(), static_cast<uid_t>(-1), c.group), 0);
        ASSERT_EQ(::chmod(path.constData(), c.mode), 0);
        // Base 8, so mode 0640 gives the text mode 640.
        const QString text = QStringLiteral("mode %1").arg(c.mode, 0, 8);
        // Even read-only and 0000 files must be saved, which means replacing the file rather than
        // writing into it.
        ASSERT_TRUE(loadChangeAndSave([&](SettingsStore& store) { store.setSettingValue(UpdateMsg, text); }));

        struct stat info = {};
        ASSERT_EQ(::stat(path.constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.mode);
        EXPECT_EQ(info.st_gid, c.group);
        ::chmod(path.constData(), 0600);
        EXPECT_EQ(loaded().SettingValues[UpdateMsg], text);
    }
}

TEST_F(IniRegistryTest, newSettingsFoldersAreTheUsersOwnAndTheMachineFolderStaysReadable)
{
    // With umask 022 a plain mkdir would give 0755, so 0700 below shows the modes are set on
    // purpose.
    const mode_t mask = ::umask(022);
    const auto restoreMask = qScopeGuard([mask] { ::umask(mask); });
    // Both folders do not exist yet, so the save must create every level.
    const QString configHome = xdg.configHome() + QStringLiteral("/not/yet");
    const QString configDir = xdg.configDir() + QStringLiteral("/not/yet");
    const ScopedEnv home("XDG_CONFIG_HOME", QFile::encodeName(configHome));
    const ScopedEnv dirs("XDG_CONFIG_DIRS", QFile::encodeName(configDir));
    IniRegistry files(IniRegistry::machineFilePath(), IniRegistry::machineOverlayFilePath(),
                      IniRegistry::userFilePath());
    SettingsStore store;
    store.LoadSettings(files);
    store.SaveSettings(files);

    ASSERT_TRUE(QFile::exists(IniRegistry::userFilePath()));
    // The intermediate folder not counts too, not only the last one.
    for (const QString& folder : {xdg.configHome() + QStringLiteral("/not"), configHome,
                                  configHome + QStringLiteral("/ZorelFilmScreenSaver")})
        EXPECT_EQ(permissionsOf(folder), 0700u) << folder.toStdString();
    // Every user reads the machine-wide file.
    EXPECT_EQ(permissionsOf(configDir + QStringLiteral("/ZorelFilmScreenSaver")), 0755u);
}

TEST_F(IniRegistryTest, aFileTooLargeForTheReaderIsNeitherReadNorReplacedNorWritten)
{
    const QByteArray header = "[Software\\ZorelFilmScreenSaver\\Values]\nUpdateMsg=read\n";
    // 54 header bytes plus 16 MiB of comment, 16777270 bytes, more than the reader accepts.
    const QByteArray tooLarge = header + QByteArray(16 * 1024 * 1024, '#');
    writeBytes(xdg.userRegistryFile(), tooLarge);
    testing::internal::CaptureStderr();
    // Too large to read: UpdateMsg stays at its built-in default.
    EXPECT_EQ(loaded().SettingValues[UpdateMsg], BuiltInDefault(UpdateMsg));
    loadChangeAndSave([](SettingsStore& store) { store.setSettingValue(UpdateMsg, QStringLiteral("new")); });
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("larger than"), std::string::npos) << errors;
    // Nor is the file replaced by the save.
    EXPECT_TRUE(readBytes(xdg.userRegistryFile()) == tooLarge);

    // Nor is a file written that could not be read back.
    QFile::remove(xdg.userRegistryFile());
    ASSERT_TRUE(loadChangeAndSave([](SettingsStore&) {}));
    const QByteArray before = readBytes(xdg.userRegistryFile());
    testing::internal::CaptureStderr();
    loadChangeAndSave([](SettingsStore& store) {
        // A 16 Mi character value makes the new file too large to be read back, so it is refused.
        store.setSettingValue(UpdateMsg, QString(16 * 1024 * 1024, QLatin1Char('m')));
    });
    errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("larger than"), std::string::npos) << errors;
    // The old file stays as it was.
    EXPECT_TRUE(readBytes(xdg.userRegistryFile()) == before);
}

TEST_F(IniRegistryTest, relativeXdgFoldersAreIgnored)
{
    const ScopedEnv home("XDG_CONFIG_HOME", "config");
    // The relative entry is skipped, so the first absolute one, the temporary config folder, is
    // used.
    const ScopedEnv dirs("XDG_CONFIG_DIRS", "xdg:" + QFile::encodeName(xdg.configDir()) + ":/etc/xdg");
    EXPECT_EQ(IniRegistry::userFilePath(),
              QDir::homePath() + QStringLiteral("/.config/ZorelFilmScreenSaver/registry.ini"));
    EXPECT_EQ(IniRegistry::machineFilePath(), xdg.machineRegistryFile());
}

} // namespace
