/*
 * Checks which SGR sequence an attribute byte becomes, with and without colours, and which
 * terminal names count as having colours. Both tests walk a table, and SCOPED_TRACE names the row
 * in a failure. Sequences are compared in readable form, so the tables spell the escape byte as
 * the text \e.
 */
#include "platform/host/terminal/terminal_colours.h"

#include <gtest/gtest.h>

#include "support/readable_escapes.h"

namespace dirka {
namespace {

struct ColourRow {
  const char* name;
  // The low four bits are the foreground, the next three the background, the top bit blink: 0x4F
  // is 15 on 4. Blink is expected to vanish when both colours match, as in 0x91.
  uint8_t attribute;
  bool colour;
  // Starts with the reset 0 in every row, so the result does not depend on earlier colours. Red
  // and blue swap bits between the two numberings: 0x01 gives 34 and 0x04 gives 31.
  const char* sgr;
};

TEST(TerminalColours, AttributesMapToSgr) {
  const ColourRow rows[] = {
      {"screen's own colours are the defaults", 0x07, true, "\\e[0m"},
      {"reversed pair is reverse video", 0x70, true, "\\e[0;7m"},
      {"blue on black: ANSI blue, default background", 0x01, true, "\\e[0;34m"},
      {"red on black: ANSI red", 0x04, true, "\\e[0;31m"},
      {"cyan on black: ANSI cyan", 0x03, true, "\\e[0;36m"},
      {"brown on black: ANSI yellow", 0x06, true, "\\e[0;33m"},
      {"dark grey is bright black", 0x08, true, "\\e[0;90m"},
      {"yellow is bright brown", 0x0E, true, "\\e[0;93m"},
      {"white is bright grey", 0x0F, true, "\\e[0;97m"},
      {"grey on blue keeps the default foreground", 0x17, true, "\\e[0;44m"},
      {"white on red", 0x4F, true, "\\e[0;97;41m"},
      {"black on cyan", 0x30, true, "\\e[0;30;46m"},
      {"blue on grey is not the reversed pair", 0x71, true, "\\e[0;34;47m"},
      {"blink bit", 0x87, true, "\\e[0;5m"},
      {"blinking reverse", 0xF0, true, "\\e[0;7;5m"},
      {"invisible on black is a default blank", 0x00, true, "\\e[0m"},
      {"invisible on blue keeps only the background", 0x11, true, "\\e[0;44m"},
      {"invisible does not blink", 0x91, true, "\\e[0;44m"},
      {"monochrome normal", 0x07, false, "\\e[0m"},
      {"monochrome colour drawn normal", 0x02, false, "\\e[0m"},
      {"monochrome bright is bold", 0x0F, false, "\\e[0;1m"},
      {"monochrome reverse", 0x70, false, "\\e[0;7m"},
      {"monochrome blink", 0x87, false, "\\e[0;5m"},
      {"monochrome invisible", 0x77, false, "\\e[0m"},
  };
  for (const ColourRow& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(readableEscapes(sgrForAttribute(row.attribute, row.colour)), row.sgr);
  }
}

// A colour suffix outweighs the family name: "vt100" has none, "vt100-color" does.
TEST(TerminalColours, TerminalsWithoutColoursAreKnownByName) {
  const struct {
    const char* term;
    bool colours;
  } rows[] = {{"xterm-256color", true}, {"tmux-256color", true}, {"linux", true},
              {"screen", true},         {"dumb", false},         {"", false},
              {"vt100", false},         {"vt220", false},        {"vt100-color", true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.term);
    EXPECT_EQ(terminalHasColours(row.term), row.colours);
  }
  // getenv returns null for an unset variable, which must count as no colours, like the empty
  // name.
  EXPECT_FALSE(terminalHasColours(nullptr));
}

}  // namespace
}  // namespace dirka
