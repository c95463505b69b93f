// The dirka-across program: column layouts fill across the lines.

#include "core/run_sequence.h"
#include "listing/listing_build.h"
#include "platform/host/host_platform.h"

int main(int argc, char** argv) {
  dirka::installHostPlatform(argc, argv);
  dirka::selectListingBuild(dirka::AcrossBuild);
  return dirka::finishHostPlatform(dirka::runProgram());
}
