#pragma once
// Running a helper program (the CUPS client tools) with a fixed argument vector: never through a
// shell, with input fed on its standard input, its output collected, and a bounded wait.

#include <string>
#include <string_view>
#include <vector>

#include "platform/host/files/host_error.h"

namespace dirka {

struct CommandResult {
  bool started = false;   // the program was found and began to run
  bool timedOut = false;  // it was killed because it did not end in time
  int exitCode = -1;      // its exit code when it ended by itself, else -1
  HostError error;        // the failure of talking to it (it was killed then), if any
  std::string output;     // what it wrote on standard output
  std::string errors;     // what it wrote on standard error
  bool succeeded() const { return started && !timedOut && exitCode == 0; }
};

/// Runs `argv[0]` (looked up in PATH) with exactly these arguments and LC_ALL=C, writes `input` to
/// its standard input and closes it, and waits at most `timeoutMilliseconds` before killing it.
CommandResult runCommand(const std::vector<std::string>& argv, std::string_view input,
                         int timeoutMilliseconds);

}  // namespace dirka
