#pragma once

// The whole run of the process; always returns 0.
int RunProgram(int argc, char** argv);
