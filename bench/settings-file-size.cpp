// Peak memory and time of a run's settings load and save when the user's settings file is large: the 60 MB
// file of short lines that once took 1.75 GB and 9 s, and files just under the 16 MiB the reader takes.
// Each case runs in a child process of its own; its peak resident size comes from the kernel.
// Usage: settings-file-size

#include "platform/settings/IniRegistry.h"
#include "stats/SettingsStore.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr qsizetype kMiB = 1024 * 1024;
const QByteArray kValuesKey = "[Software\\ZorelFilmScreenSaver\\Values]\n";

// The key line, then the line made by lineAt(i) again and again until the file has at least `size` bytes.
QByteArray fileOf(qsizetype size, const std::function<QByteArray(int)>& lineAt)
{
    QByteArray bytes = kValuesKey;
    bytes.reserve(size + 64);
    for (int i = 0; bytes.size() < size; ++i)
        bytes += lineAt(i);
    return bytes;
}

QByteArray shortLine(int i)
{
    return "k" + QByteArray::number(i) + "=v\n";
}

QByteArray largeValue(int i)
{
    return "v" + QByteArray::number(i) + '=' + QByteArray(kMiB, 'x') + '\n';
}

struct Figures {
    double peakMiB = 0;
    double loadSeconds = 0;
    double saveSeconds = 0;
};

// Loads the settings with the file as the user's file, changes one value and saves, in a child process.
Figures measure(const QString& path)
{
    const QString folder = QFileInfo(path).path();
    int times[2];
    if (::pipe(times) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        QElapsedTimer clock;
        clock.start();
        platform::IniRegistry files(folder + QStringLiteral("/machine/registry.ini"),
                                    folder + QStringLiteral("/machine.ini"), path);
        stats::SettingsStore store;
        store.LoadSettings(files);
        const double seconds[2] = {clock.nsecsElapsed() / 1e9, 0};
        clock.restart();
        store.setSettingValue(stats::UpdateMsg, QStringLiteral("changed"));
        store.SaveSettings(files);
        const double both[2] = {seconds[0], clock.nsecsElapsed() / 1e9};
        [[maybe_unused]] const ssize_t written = ::write(times[1], both, sizeof both);
        std::_Exit(0);
    }
    ::close(times[1]);
    double seconds[2] = {0, 0};
    [[maybe_unused]] const ssize_t got = ::read(times[0], seconds, sizeof seconds);
    ::close(times[0]);
    int status = 0;
    rusage usage = {};
    ::wait4(child, &status, 0, &usage);
    return {usage.ru_maxrss / 1024.0, seconds[0], seconds[1]};
}

// Writes the file; its content is gone from this process before the child that reads it starts.
qsizetype writeFile(const QString& path, const QByteArray& content)
{
    QFile out(path);
    out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    out.write(content);
    return content.size();
}

} // namespace

int main()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("registry.ini"));
    // Room for the values a first save adds.
    constexpr qsizetype kJustUnderTheLimit = 16 * kMiB - 4096;
    // Standard error says which files are refused; the figures go to standard output.
    const struct {
        const char* name;
        std::function<QByteArray()> content;
    } cases[] = {
        {"empty file (the process itself)", [] { return QByteArray(); }},
        {"60 MB of short lines", [] { return fileOf(60 * 1000 * 1000, shortLine); }},
        {"16 MB of short lines", [] { return fileOf(kJustUnderTheLimit, shortLine); }},
        {"16 MB of the shortest value lines",
         [] { return fileOf(kJustUnderTheLimit, [](int) { return QByteArray("a=\n"); }); }},
        {"16 MB of blank lines",
         [] { return fileOf(kJustUnderTheLimit, [](int) { return QByteArray("\n"); }); }},
        {"ten 1 MiB values", [] { return fileOf(10 * kMiB, largeValue); }},
    };
    std::printf("%-36s %10s %10s %8s %8s\n", "user settings file", "size MiB", "peak MiB", "load s",
                "save s");
    for (const auto& c : cases) {
        const qsizetype size = writeFile(path, c.content());
        const Figures figures = measure(path);
        std::printf("%-36s %10.1f %10.1f %8.3f %8.3f\n", c.name, size / double(kMiB), figures.peakMiB,
                    figures.loadSeconds, figures.saveSeconds);
    }
    return 0;
}
