/*
 * Keeps the single table of service pointers, which installPlatform overwrites whole.
 */
#include "platform/platform.h"

namespace dirka {

namespace {
Platform Installed;
}

void installPlatform(const Platform& platform) { Installed = platform; }
const Platform& installedPlatform() { return Installed; }

}  // namespace dirka
