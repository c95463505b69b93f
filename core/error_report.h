#pragma once
// The one error report that ends a failed run, and the help screen.

#include <array>
#include <string_view>

namespace dirka {

extern int ErrorCode;
/// The error number left by the last failed file or directory operation; 0 when none.
extern int PendingIoError;

extern const std::array<std::string_view, 18> HelpLines;

/// The text shown before the expanded path for an error number.
std::string_view errorText(int code);

/// Moves PendingIoError into ErrorCode and reports it when it is not 0.
void checkIoResult();
/// Beeps, shows the report on the screen, restores the directories, closes the report, exit 0.
[[noreturn]] void reportError();
/// Shows the help screen and ends the run with exit code 1.
[[noreturn]] void showHelpScreen();

}  // namespace dirka
