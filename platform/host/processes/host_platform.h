#pragma once
// Installs the Linux host as the platform, and puts the terminal back at the end of the run.

#include <string_view>

namespace dirka {

/// Sets up every host service from the process's arguments and environment and installs them;
/// false, with a message on standard error, when the program cannot run at all.
bool installHostPlatform(int argc, char** argv);
/// Writes one line to standard output before (and instead of) a run; returns the exit code: 0, or
/// those of a closed pipe or a failed write (the message goes to stderr).
int writeStandardOutputLine(std::string_view line);
/// Flushes the screen, restores the terminal and completes output; returns the exit code to use,
/// which is the run's own unless an output failure must be reported (the message goes to stderr):
/// a closed pipe's, or a failed write's when the run itself succeeded.
int finishHostPlatform(int runStatus);

}  // namespace dirka
