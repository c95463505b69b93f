/*
 * Right-aligns a size in 8 columns, then adds two spaces.
 */
#include "listing/build_pieces.h"
#include "listing/channels.h"

namespace dirka {

std::string acrossOnePerLineSize(const FileEntry& entry) {
  return rightAligned(decimal(entry.size), 8) + "  ";
}

}  // namespace dirka
