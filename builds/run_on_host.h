#pragma once
// The entry point both programs share: install the host, select the build, run, finish.

#include <string>
#include <string_view>

#include "core/command_line.h"
#include "core/run_sequence.h"
#include "listing/listing_build.h"
#include "platform/host/host_platform.h"
#include "platform/host/standard_streams.h"

namespace dirka {

/// `programName` is the name the version line gives; the version is the project's (CMake).
inline int runOnHost(int argc, char** argv, const ListingBuild& build, std::string_view programName) {
  openClosedStandardStreams();
  // Answered before the host is set up, so that a terminal is never touched.
  for (int i = 1; i < argc; ++i) {
    if (argv[i] == VersionWord) {
      return writeStandardOutputLine(std::string(programName) + " " + DIRKA_VERSION);
    }
  }
  if (!installHostPlatform(argc, argv)) return CannotStartExitCode;
  selectListingBuild(build);
  return finishHostPlatform(runProgram());
}

}  // namespace dirka
