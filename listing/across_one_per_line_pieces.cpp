#include "listing/build_pieces.h"
#include "listing/channels.h"
#include "listing/entry_fields.h"

namespace dirka {

std::string acrossOnePerLineSize(const FileEntry& entry) {
  return rightAligned(decimal(entry.size), 8) + "  ";
}
std::string acrossOnePerLineDate(uint32_t dateTime) { return numericDate(dateTime); }

}  // namespace dirka
