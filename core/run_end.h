#pragma once
// The ends of a run that do not return (help screen, failed write-back, the drawing guard, the
// error report) all leave through `endRun`, which throws `RunEnded`; the program's entry point and
// the test harness catch it, flush the output and restore the console. The normal end returns, so
// that a plain listing does not pay for unwinding the stack.

namespace dirka {

struct RunEnded {
  int exitCode;
};

/// The help screen asked for with /? or /H (--help, the GNU way, ends with 0).
inline constexpr int HelpScreenExitCode = 1;
/// An error report: the run failed.
inline constexpr int ErrorReportExitCode = 2;
/// Memory ran out: the run could not be completed.
inline constexpr int OutOfMemoryExitCode = 2;

[[noreturn]] inline void endRun(int exitCode) { throw RunEnded{exitCode}; }

}  // namespace dirka
