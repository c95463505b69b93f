#pragma once
// The ends of a run that do not return (the help screen, a menu that saved nothing, the drawing
// guard, the error report, --settings) all leave through `endRun`, which throws `RunEnded`; the
// program's entry point and the test harness catch it, flush the output and restore the console.
// Only this layer ends a run: the layers below return what happened. The normal end returns, so
// that a plain listing does not pay for unwinding the stack.

#include "platform/exit_status.h"

namespace dirka {

struct RunEnded {
  ExitStatus status;
};

[[noreturn]] inline void endRun(ExitStatus status) { throw RunEnded{status}; }

}  // namespace dirka
