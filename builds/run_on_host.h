#pragma once
// The entry point both programs share: install the host, run the program variant, finish.

#include "app/run.h"
#include "app/run_sequence.h"
#include "listing/variant.h"
#include "platform/host/host_platform.h"

namespace dirka {

inline int runOnHost(int argc, char** argv, const Variant& variant) {
  if (!installHostPlatform(argc, argv)) return CannotStartExitCode;
  Run run(variant);
  return finishHostPlatform(runProgram(run));
}

}  // namespace dirka
