#pragma once
// The one error report that ends a failed run.

#include <string>
#include <string_view>

#include "platform/result.h"

namespace dirka {

struct Run;

/// The text shown before the expanded path for an error.
std::string_view errorText(DosError error);
/// The reason for a failure in words, for the line on standard error: the host's words for its
/// errno where the DOS error stands for many of the host's ("permission denied"), else the DOS
/// error's ("path not found").
std::string failureReason(const Status& failure);
/// The program's file name as the host names it, for messages on standard error ("dirka" when its
/// own path is unknown).
std::string programFileName();
/// The same for the program at this path.
std::string programFileNameOf(std::string_view exePath);
/// What follows "/", "\" and ":" in a path: the whole file name, extension included.
std::string fileNameOf(std::string_view path);

/// Reports the pending error, when there is one, as the run's error.
void checkIoResult(Run& run);
/// Beeps, shows the report of the run's error on the screen, tells the failure in one line to the
/// platform (standard error when the screen is not a terminal), restores the directories, closes
/// the report, exit 2.
[[noreturn]] void reportError(Run& run);
/// Reports this failure.
[[noreturn]] void reportError(Run& run, const Status& failure);
/// Reports this error of the program's own (no host error stands behind it).
[[noreturn]] void reportError(Run& run, DosError error);

}  // namespace dirka
