#include "listing/entry_fields.h"

#include "listing/channels.h"

namespace dirka {

std::string DisplayName;
std::string DisplayExt;
const std::array<std::string_view, 13> MonthNames = {"???", "Jan", "Feb", "Mar", "Apl", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

void splitDisplayName(const FileEntry& entry) {
  const size_t dot = entry.name.find('.');
  if (dot == std::string::npos) {
    DisplayName = entry.name.substr(0, 8);
    DisplayExt = "    ";
  } else {
    DisplayName = entry.name.substr(0, dot);
    DisplayExt = entry.name.substr(dot, 4);
    DisplayExt.resize(4, ' ');
  }
}

void applyNameCase() {}
void writeAttributeLetters(const FileEntry&) { reportWrite("     "); }
std::string yearPiece(uint32_t) { return "  "; }
std::string dayPiece(uint32_t) { return "  "; }
std::string monthNameDate(uint32_t) { return "         "; }
std::string numericDate(uint32_t) { return "        "; }
std::string longTime(uint32_t) { return "        "; }
std::string shortTime(uint32_t) { return "      "; }

}  // namespace dirka
