#pragma once
// The ends of a run that do not return (help screen, failed write-back, the drawing guard, the
// error report, the normal end) all leave through `endRun`, which throws `RunEnded`; the program's
// entry point and the test harness catch it, flush the output and restore the console.

namespace dirka {

struct RunEnded {
  int exitCode;
};

[[noreturn]] inline void endRun(int exitCode) { throw RunEnded{exitCode}; }

}  // namespace dirka
