#pragma once
// The one error report that ends a failed run, and the help screen.

#include <array>
#include <string_view>

#include "core/dos_error.h"

namespace dirka {

struct Run;

extern const std::array<std::string_view, 18> HelpLines;

/// The text shown before the expanded path for an error.
std::string_view errorText(DosError error);

/// Reports the pending error, when there is one, as the run's error.
void checkIoResult(Run& run);
/// Beeps, shows the report of the run's error on the screen, restores the directories, closes the
/// report, exit 0.
[[noreturn]] void reportError(Run& run);
/// Reports this error.
[[noreturn]] void reportError(Run& run, DosError error);
/// Shows the help screen and ends the run with exit code 1.
[[noreturn]] void showHelpScreen(const Run& run);

}  // namespace dirka
