#pragma once
// The help screen: the display, sort, toggle and configure options on one screen.

#include "app/run_end.h"

namespace dirka {

struct Run;

/// Shows the help screen and ends the run with the status.
[[noreturn]] void showHelpScreen(const Run& run, ExitStatus status = ExitStatus::HelpScreen);

}  // namespace dirka
