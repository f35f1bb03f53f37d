#pragma once

#include <sys/types.h>

// CPU seconds (user + system) a process has used so far, and its peak resident set, from /proc.
double cpuSeconds(pid_t pid);
long peakRssKiB(pid_t pid);
// Seconds since the process started, from its start time in /proc.
double secondsSinceStart(pid_t pid);
