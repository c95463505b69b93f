#include "listing/build_pieces.h"
#include "listing/channels.h"
#include "listing/entry_fields.h"

namespace dirka {

std::string downOnePerLineSize(const FileEntry& entry) {
  return formatGroupedNumber(decimal(entry.size), 9) + "  ";
}
std::string downOnePerLineDate(uint32_t dateTime) { return monthNameDate(dateTime); }

}  // namespace dirka
