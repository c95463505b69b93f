#pragma once
// Every status a run of the program ends with, in one place: the run chooses most of them, the
// host's finish the ones of output that failed.

namespace dirka {

enum class ExitStatus : int {
  /// The listing, and an answer asked for (--help, --version, --settings).
  Listing = 0,
  Answered = 0,
  /// The help screen asked for with /? or /H, and a menu that saved nothing or failed to save.
  HelpScreen = 1,
  MenuSavedNothing = 1,
  /// An error report, output that failed, a program that cannot start, an unknown long option,
  /// memory that ran out.
  ErrorReport = 2,
  OutputFailed = 2,
  CannotStart = 2,
  UnknownOption = 2,
  OutOfMemory = 2,
  /// The drawing guard: a frame began off the screen.
  DrawingGuard = 3,
  /// A reader that went away (dirka | head): the status of a process that SIGPIPE (13) ended.
  ClosedPipe = 141,
};

/// A signal ends the process with this base plus the signal's number, as the shell reports it.
inline constexpr int SignalStatusBase = 128;
static_assert(static_cast<int>(ExitStatus::ClosedPipe) == SignalStatusBase + 13);

/// The number the process exits with.
constexpr int exitCode(ExitStatus status) { return static_cast<int>(status); }

}  // namespace dirka
