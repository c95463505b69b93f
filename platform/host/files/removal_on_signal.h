#pragma once
// A file that a run made at its start to hold what it writes at its end (the report), taken back
// when a signal ends the process first, so that no empty file is left where there was none.

#include <string>

namespace dirka {

/// Until disarmed, an interrupt signal (see held_signals.h) removes `name` from the directory open
/// on `directory` while it is still the file open on `fd`, and then ends the process as it would
/// have ended without it (through the handler that was there, such as the terminal's restore).
/// One file at a time: arming again replaces the file.
void armRemovalOnSignal(int directory, const std::string& name, int fd);
/// Stops the removal and puts back the dispositions found when it was armed.
void disarmRemovalOnSignal();

}  // namespace dirka
