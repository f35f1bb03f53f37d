/*
 * Reads a process's figures from /proc, opening the file again on each call: CPU time and start
 * time from stat, peak resident set from status, and bytes written from io. A missing VmHWM or
 * wchar line gives 0.
 */
#include "ProcessClock.h"

#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> statFields(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(file, line);
    // The command name may hold blanks; the fields after it are plain.
    const auto close = line.rfind(')');
    // close + 2 skips the ")" and the blank after it; the placeholders make fields[i] field i + 1
    // as numbered in proc(5).
    std::istringstream rest(line.substr(close + 2));
    std::vector<std::string> fields = {"pid", "comm"};
    for (std::string field; rest >> field;)
        fields.push_back(field);
    return fields;
}

} // namespace

double cpuSeconds(pid_t pid)
{
    const auto fields = statFields(pid);
    // Indexes 13 and 14 are utime and stime, in clock ticks.
    const double ticks = std::stod(fields.at(13)) + std::stod(fields.at(14));
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long peakRssKiB(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(file, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

double secondsSinceStart(pid_t pid)
{
    std::ifstream uptimeFile("/proc/uptime");
    double uptime = 0;
    uptimeFile >> uptime;
    // Index 21 is the start time in ticks since boot, subtracted from the system uptime.
    const double started = std::stod(statFields(pid).at(21)) / static_cast<double>(sysconf(_SC_CLK_TCK));
    return uptime - started;
}

long long bytesWritten(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/io");
    for (std::string line; std::getline(file, line);) {
        if (line.rfind("wchar:", 0) == 0)
            return std::stoll(line.substr(6));
    }
    return 0;
}
