#pragma once

#include <sys/types.h>

// CPU seconds (user + system) a process has used so far, its peak resident set and what it wrote, from /proc.
double cpuSeconds(pid_t pid);
long peakRssKiB(pid_t pid);
// Seconds since the process started, from its start time in /proc.
double secondsSinceStart(pid_t pid);
// Bytes the process has written so far, to files and sockets alike.
long long bytesWritten(pid_t pid);
