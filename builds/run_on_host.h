#pragma once
// The entry point both programs share: answer --version and refuse an unknown long option, install
// the host, run the program variant, finish.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/error_report.h"
#include "app/run.h"
#include "app/run_sequence.h"
#include "listing/variant.h"
#include "platform/host/host_platform.h"
#include "platform/host/host_services.h"
#include "platform/host/printable_text.h"
#include "platform/host/standard_streams.h"

namespace dirka {

/// The version line gives the variant's program name and the project's version (CMake).
inline int runOnHost(int argc, char** argv, const Variant& variant) {
  openClosedStandardStreams();
  // Answered before the host is set up, so that a terminal is never touched.
  const HostProcess hostProcess(argc, argv);
  const std::vector<std::string> words = hostProcess.arguments();
  if (const std::optional<std::string> unknown = unknownLongOption(words)) {
    const std::string note = unknownOptionNote(programFileNameOf(hostProcess.ownExePath()), *unknown);
    std::fprintf(stderr, "%s\n", printableHostText(note).c_str());
    return UnknownOptionExitCode;
  }
  if (versionAsked(words))
    return writeStandardOutputLine(std::string(variant.programName) + " " + DIRKA_VERSION);
  if (!installHostPlatform(argc, argv)) return CannotStartExitCode;
  Run run(variant);
  return finishHostPlatform(runProgram(run));
}

}  // namespace dirka
