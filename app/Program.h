#pragma once

// The whole run of the process; returns 0, or 1 when there is no display to run on.
int RunProgram(int argc, char** argv);
