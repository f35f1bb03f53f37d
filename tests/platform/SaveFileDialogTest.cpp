/*
 * Tests the Qt save-file dialog behind the platform service by driving the real dialog from a
 * timer while `choose()` blocks in its modal loop. A `DialogDriver` runs one action on the file
 * dialog once it is visible and clicks Yes on any message box, recording each box's text. The
 * tests check the dialog's starting folder, default suffix and preselected name, and how typed
 * names become chosen paths without a question. They also check that listing a folder leaves every
 * file's access time unchanged, and that the desktop folder follows the XDG configuration only
 * where that folder exists.
 */
#include "platform/Service.h"
#include "platform/desktop/DesktopFolder.h"
#include "platform/desktop/QtSaveFileDialog.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using platform::SaveFileDialog;

namespace {

// An access time far in the past, set on files before the dialog lists them, so that any read
// would move it forward.
const QDateTime kLongAgo(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);

// Acts once on the file dialog when it shows, and answers yes to any question that shows after it.
class DialogDriver final {
public:
    // Must be constructed before `choose()` is called, because `choose()` blocks; the 10 ms timer
    // fires inside the dialog's own event loop.
    explicit DialogDriver(std::function<void(QFileDialog&)> act)
        : m_act(std::move(act))
    {
        // The connection has no separate context object, so it ends when `m_timer` is destroyed,
        // which happens with the driver; `this` never outlives it.
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(10);
    }

    // Texts of the answered boxes, in the order they were seen; tests expect an empty list where
    // no question may be asked.
    QStringList messageBoxTexts;

private:
    // Scans every visible top-level window on each tick, so a question that opens after the action
    // has run is still answered.
    void poll()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            if (auto* box = qobject_cast<QMessageBox*>(window)) {
                messageBoxTexts.append(box->text());
                box->button(QMessageBox::Yes)->click();
            } else if (auto* dialog = qobject_cast<QFileDialog*>(window); dialog && m_act) {
                // The action is cleared before it runs, so it runs once even if it spins an event
                // loop (as `qWaitFor` does) during which `poll()` fires again.
                std::exchange(m_act, nullptr)(*dialog);
            }
        }
    }

    std::function<void(QFileDialog&)> m_act;
    QTimer m_timer;
};

// Fails the test, rather than passing quietly, if the service in place is not the Qt
// implementation; the dialog is returned either way.
SaveFileDialog& realDialog()
{
    SaveFileDialog& dialog = platform::service<SaveFileDialog>();
    EXPECT_NE(dynamic_cast<platform::QtSaveFileDialog*>(&dialog), nullptr);
    return dialog;
}

// The options are the default suffix and an initial path: the path's folder should become the
// dialog's directory and its base name the preselected file.
TEST(QtSaveFileDialog, opensOnTheInitialPathAndCancelChoosesNothing)
{
    const QTemporaryDir folder;
    QString directory;
    QString suffix;
    QStringList selected;
    const DialogDriver driver([&](QFileDialog& dialog) {
        directory = dialog.directory().absolutePath();
        suffix = dialog.defaultSuffix();
        selected = dialog.selectedFiles();
        dialog.reject();
    });

    EXPECT_EQ(
        realDialog().choose(nullptr, {QStringLiteral("txt"), folder.filePath(QStringLiteral("webstats"))}),
        std::nullopt);

    EXPECT_EQ(directory, folder.path());
    EXPECT_EQ(suffix, QStringLiteral("txt"));
    ASSERT_EQ(selected.size(), 1);
    // `completeBaseName()` gives "webstats" whether or not the dialog has added the suffix to the
    // selected name.
    EXPECT_EQ(QFileInfo(selected[0]).completeBaseName(), QStringLiteral("webstats"));
}

struct ChoiceCase {
    QString typed;
    QString chosen;
};

// "new" should gain the default suffix, "stats.txt" names an existing file yet raises no overwrite
// question, and "notes.text" keeps its own suffix instead of gaining ".txt".
TEST(QtSaveFileDialog, aNameWithoutSuffixGetsTheDefaultAndAnExistingFileIsChosenWithoutAQuestion)
{
    const QTemporaryDir folder;
    // An empty file, created so that the second case picks a file that already exists.
    QFile existing(folder.filePath(QStringLiteral("stats.txt")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    const SaveFileDialog::Options options{QStringLiteral("txt"), folder.filePath(QStringLiteral("webstats"))};
    const ChoiceCase cases[] = {
        {QStringLiteral("new"), QStringLiteral("new.txt")},
        {QStringLiteral("stats.txt"), QStringLiteral("stats.txt")},
        {QStringLiteral("notes.text"), QStringLiteral("notes.text")},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // A fresh driver on each pass; it is destroyed at the end of the pass, which stops its
        // timer before the next dialog opens.
        const DialogDriver driver([&c](QFileDialog& dialog) {
            // Relies on the object name of the line edit in Qt's widget-based file dialog.
            auto* nameEdit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(nameEdit, nullptr);
            nameEdit->setText(c.typed);
            // Queued, so that a question it might ask is answered by the next poll.
            QMetaObject::invokeMethod(&dialog, "accept", Qt::QueuedConnection);
        });
        EXPECT_EQ(realDialog().choose(nullptr, options), folder.filePath(c.chosen));
        // An empty list shows that choosing the existing stats.txt asked nothing.
        EXPECT_EQ(driver.messageBoxTexts, QStringList());
    }
}

// A read leaves a later access time on a file whose access time is older than its content, as the
// file system keeps them here (relatime).
bool readsShow(const QString& folder)
{
    // The probe's access time is set before its last change. A read under relatime should then
    // move the access time, and its absence means reads leave no trace here.
    const QString probe = folder + QStringLiteral("/probe");
    const QDateTime longAgo = kLongAgo;
    {
        QFile file(probe);
        if (!file.open(QIODevice::WriteOnly) || file.write("probe") != 5 ||
            !file.setFileTime(longAgo, QFileDevice::FileAccessTime))
            return false;
    }
    QFile file(probe);
    const bool read = file.open(QIODevice::ReadOnly) && !file.readAll().isEmpty();
    file.close();
    // An unchanged access time counts as "no trace" only if the read actually returned data.
    const bool shows = read && QFileInfo(probe).lastRead() != longAgo;
    // Removed so that the folder the dialog lists holds only the test's own files.
    QFile::remove(probe);
    return shows;
}

// A file such as /proc/kmsg never ends a read, so the dialog tells the type of a file by its name only.
TEST(QtSaveFileDialog, showsAFolderWithoutReadingTheFilesInIt)
{
    const QTemporaryDir folder;
    if (!readsShow(folder.path()))
        GTEST_SKIP() << "the file system keeps no access times";
    // Names that do not give the type, and content that would.
    const QStringList names = {QStringLiteral("webstats"), QStringLiteral("notes.unknownkind"),
                               QStringLiteral("stats.txt")};
    // The names give no type, or an unknown one, while the content begins with bytes that a
    // content-based type check would recognise.
    for (const QString& name : names) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n<?xml version=\"1.0\"?>\n");
        ASSERT_TRUE(file.setFileTime(kLongAgo, QFileDevice::FileAccessTime));
    }
    QStringList types;
    const DialogDriver driver([&](QFileDialog& dialog) {
        // Detail view, so that the model is asked for each file's type.
        dialog.setViewMode(QFileDialog::Detail);
        auto* model = dialog.findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        // Each file listed with its type, as the type column shows it.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            types.clear();
            for (const QString& name : names)
                types << model->type(model->index(folder.filePath(name)));
            // An empty type means the model has not reached that file yet.
            return !types.contains(QString());
        }));
        dialog.reject();
    });
    // Only the side effects matter here; the choice itself is cancelled.
    realDialog().choose(nullptr, {QStringLiteral("txt"), folder.filePath(QStringLiteral("webstats"))});

    EXPECT_EQ(types.size(), names.size());
    // ISO date text has whole seconds, so a file system that rounds access times to the second
    // still compares equal.
    for (const QString& name : names)
        EXPECT_EQ(QFileInfo(folder.filePath(name)).lastRead().toUTC().toString(Qt::ISODate),
                  kLongAgo.toString(Qt::ISODate))
            << name.toStdString();
}

// An ASSERT failure here only returns from this helper; the calling test then goes on with its
// next check.
void writeUserDirs(const QString& configHome, const QByteArray& line)
{
    ASSERT_TRUE(QDir().mkpath(configHome));
    QFile file(configHome + QStringLiteral("/user-dirs.dirs"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(line + '\n');
}

// HOME and XDG_CONFIG_HOME are pointed into a temporary folder, and the configuration names a
// desktop folder that does not exist yet.
TEST(DesktopFolder, isTheXdgDesktopDirectoryWhereItExistsElseTheHomeFolder)
{
    const QTemporaryDir home;
    const QString configHome = home.filePath(QStringLiteral("config"));
    const ScopedEnv homeVariable("HOME", QFile::encodeName(home.path()));
    const ScopedEnv configVariable("XDG_CONFIG_HOME", QFile::encodeName(configHome));
    writeUserDirs(configHome, R"(XDG_DESKTOP_DIR="$HOME/Schreibtisch")");

    // The second call must see the folder made just before it, so the answer is worked out at each
    // call.
    EXPECT_EQ(platform::desktopFolder(), home.path());
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Schreibtisch")));
    EXPECT_EQ(platform::desktopFolder(), home.filePath(QStringLiteral("Schreibtisch")));
}

} // namespace
