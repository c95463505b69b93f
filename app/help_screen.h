#pragma once
// The help screen: the display, sort, toggle and configure options on one screen.

#include "core/run_end.h"

namespace dirka {

struct Run;

/// Shows the help screen and ends the run with the exit code.
[[noreturn]] void showHelpScreen(const Run& run, int exitCode = HelpScreenExitCode);

}  // namespace dirka
