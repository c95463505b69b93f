#pragma once
// The entry point both programs share: answer --version and refuse an unknown long option, install
// the host, run the program variant, finish.

#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/error_report.h"
#include "app/run.h"
#include "app/run_sequence.h"
#include "listing/variant.h"
#include "platform/exit_status.h"
#include "platform/host/processes/host_platform.h"
#include "platform/host/processes/host_services.h"
#include "platform/host/processes/standard_streams.h"
#include "platform/host/terminal/printable_text.h"

namespace dirka {

/// One run of the variant; all it holds is given back when it ends, however it ends.
inline int runVariant(const Variant& variant) {
  Run run(variant);
  return runProgram(run);
}

/// Out of memory ends the run wherever it happens: the host, when it was installed, finishes as
/// after a failed run (the terminal restored, a report not completed left as it was), and one
/// line says why. The line is a constant written unbuffered, which needs no memory.
inline int endOutOfMemory(bool installed) {
  int status = exitCode(ExitStatus::OutOfMemory);
  if (installed) {
    try {
      status = finishHostPlatform(exitCode(ExitStatus::OutOfMemory));
    } catch (const std::bad_alloc&) {
      // The terminal's modes still come back at exit.
    }
  }
  std::fputs("dirka: out of memory\n", stderr);
  return status;
}

/// The version line gives the variant's program name and the project's version (CMake).
inline int runOnHost(int argc, char** argv, const Variant& variant) {
  bool installed = false;
  try {
    openClosedStandardStreams();
    // Answered before the host is set up, so that a terminal is never touched.
    const HostProcess hostProcess(argc, argv);
    const std::vector<std::string> words = hostProcess.arguments();
    if (const std::optional<std::string> unknown = unknownLongOption(words)) {
      const std::string note = unknownOptionNote(programFileNameOf(hostProcess.ownExePath()), *unknown);
      std::fprintf(stderr, "%s\n", printableHostText(note).c_str());
      return exitCode(ExitStatus::UnknownOption);
    }
    if (versionAsked(words))
      return writeStandardOutputLine(std::string(variant.programName) + " " + DIRKA_VERSION);
    if (!installHostPlatform(argc, argv)) return exitCode(ExitStatus::CannotStart);
    installed = true;
    return finishHostPlatform(runVariant(variant));
  } catch (const std::bad_alloc&) {
    return endOutOfMemory(installed);
  }
}

}  // namespace dirka
