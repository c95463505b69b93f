#pragma once
// The entry point both programs share: answer --version, install the host, run the program
// variant, finish.

#include <string>

#include "app/command_line.h"
#include "app/run.h"
#include "app/run_sequence.h"
#include "listing/variant.h"
#include "platform/host/host_platform.h"
#include "platform/host/standard_streams.h"

namespace dirka {

/// The version line gives the variant's program name and the project's version (CMake).
inline int runOnHost(int argc, char** argv, const Variant& variant) {
  openClosedStandardStreams();
  // Answered before the host is set up, so that a terminal is never touched.
  for (int i = 1; i < argc; ++i) {
    if (argv[i] == VersionWord)
      return writeStandardOutputLine(std::string(variant.programName) + " " + DIRKA_VERSION);
  }
  if (!installHostPlatform(argc, argv)) return CannotStartExitCode;
  Run run(variant);
  return finishHostPlatform(runProgram(run));
}

}  // namespace dirka
