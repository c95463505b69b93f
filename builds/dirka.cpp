// The dirka program: column layouts fill down the columns.

#include "core/run_sequence.h"
#include "listing/listing_build.h"
#include "platform/host/host_platform.h"

int main(int argc, char** argv) {
  dirka::installHostPlatform(argc, argv);
  dirka::selectListingBuild(dirka::DownBuild);
  return dirka::finishHostPlatform(dirka::runProgram());
}
