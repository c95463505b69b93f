#pragma once
// The entry point both programs share: install the host, select the build, run, finish.

#include "core/run_sequence.h"
#include "listing/listing_build.h"
#include "platform/host/host_platform.h"
#include "platform/host/standard_streams.h"

namespace dirka {

inline int runOnHost(int argc, char** argv, const ListingBuild& build) {
  openClosedStandardStreams();
  if (!installHostPlatform(argc, argv)) return CannotStartExitCode;
  selectListingBuild(build);
  return finishHostPlatform(runProgram());
}

}  // namespace dirka
