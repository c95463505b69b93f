#pragma once
// The one error report that ends a failed run, and the help screen.

#include <array>
#include <string>
#include <string_view>

#include "core/run_end.h"

namespace dirka {

extern int ErrorCode;
/// The error number left by the last failed file or directory operation; 0 when none.
extern int PendingIoError;

extern const std::array<std::string_view, 18> HelpLines;

/// The text shown before the expanded path for an error number.
std::string_view errorText(int code);

/// The reason for an error number in words, for the line on standard error ("path not found").
std::string failureReason(int code);
/// The program's file name as the host names it, for messages on standard error ("dirka" when its
/// own path is unknown).
std::string programFileName();
/// What follows "/", "\" and ":" in a path: the whole file name, extension included.
std::string fileNameOf(std::string_view path);

/// Moves PendingIoError into ErrorCode and reports it when it is not 0.
void checkIoResult();
/// Beeps, shows the report on the screen, tells the failure in one line to the platform (standard
/// error when the screen is not a terminal), restores the directories, closes the report, exit 2.
[[noreturn]] void reportError();
/// Shows the help screen and ends the run with the exit code.
[[noreturn]] void showHelpScreen(int exitCode = HelpScreenExitCode);

}  // namespace dirka
