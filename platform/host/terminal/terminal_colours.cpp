#include "platform/host/terminal/terminal_colours.h"

#include <string_view>

namespace dirka {

namespace {

// PC colour order (blue, green, cyan, red, magenta, brown, grey) to ANSI order.
constexpr int AnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void add(std::string& params, int value) {
  if (!params.empty()) params += ';';
  params += std::to_string(value);
}

}  // namespace

bool attributeInvisible(uint8_t attribute) { return (attribute & 0x0F) == ((attribute >> 4) & 0x07); }

uint8_t shownGlyph(const TextCell& cell) {
  return attributeInvisible(cell.attribute) || cell.character == 0 ? uint8_t{' '} : cell.character;
}

std::string sgrForAttribute(uint8_t attribute, bool colour) {
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  std::string params;
  if (!colour) {
    if (background == 7 && !attributeInvisible(attribute)) add(params, 7);
    if ((foreground & 8) != 0) add(params, 1);
  } else if (foreground == 0 && background == 7) {
    add(params, 7);
  } else {
    // An invisible cell is drawn as a blank, so only its background matters.
    if (foreground != 7 && !attributeInvisible(attribute)) {
      add(params, (foreground < 8 ? 30 : 90) + AnsiOfPc[foreground & 7]);
    }
    if (background != 0) add(params, 40 + AnsiOfPc[background]);
  }
  if ((attribute & 0x80) != 0 && !attributeInvisible(attribute)) add(params, 5);
  return params.empty() ? "\x1b[0m" : "\x1b[0;" + params + "m";
}

bool terminalHasColours(const char* term) {
  if (term == nullptr || *term == '\0') return false;
  const std::string_view name(term);
  if (name == "dumb") return false;
  // The plain DEC terminals (vt100, vt220, ...) have no colours unless the name says so.
  const bool decTerminal = name.size() >= 3 && name.substr(0, 2) == "vt" && name[2] >= '0' && name[2] <= '9';
  return !decTerminal || name.find("color") != std::string_view::npos;
}

}  // namespace dirka
