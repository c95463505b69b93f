/*
 * Builds the grouped size piece: 9 columns plus two spaces, the width of the directory tag.
 */
#include "listing/build_pieces.h"
#include "listing/channels.h"

namespace dirka {

std::string downOnePerLineSize(const FileEntry& entry) {
  return formatGroupedNumber(decimal(entry.size), 9) + "  ";
}

}  // namespace dirka
