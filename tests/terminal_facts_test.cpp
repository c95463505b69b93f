/*
 * Checks how facts about a terminal turn into a choice of drawn screen or plain lines, colour or
 * monochrome, and a note for the user. Each case goes through chooseScreen and has all three
 * results compared; a second test pins the width limit on its own.
 */
#include "platform/host/terminal/terminal_facts.h"

#include <gtest/gtest.h>

namespace dirka {
namespace {

struct ScreenCase {
  const char* name;
  TerminalFacts facts;
  bool drawn;
  bool colour;
  // Empty where no note is expected, even if the screen is not drawn.
  const char* note;
};

// Takes rows before columns, the reverse of the case names: "80 x 24" is built with 24, 80.
TerminalFacts terminal(const char* term, int rows, int columns, bool noColour = false) {
  return TerminalFacts{true, true, term, noColour, TerminalSize{rows, columns}};
}

// The width alone decides between the drawn screen and plain lines; a narrow terminal gets the
// plain lines and monochrome of a dumb one, and a note that says why.
TEST(TerminalFactsTest, TheWidthDecidesBetweenTheScreenAndPlainLines) {
  const char* const sixty =
      "dirka: the terminal is 60 columns wide; the screen needs 80, so plain lines are written";
  // Height does not matter: 10 rows are still drawn. A dumb terminal of 60 columns gets no note,
  // as its name alone already rules the screen out. Output to a pipe is not drawn either, yet
  // keeps colour true and stays silent about its 60 columns.
  const ScreenCase cases[] = {
      {"80 x 24", terminal("xterm-256color", 24, 80), true, true, ""},
      {"80 x 10", terminal("xterm-256color", 10, 80), true, true, ""},
      {"200 x 90", terminal("xterm-256color", 90, 200), true, true, ""},
      {"60 x 20", terminal("xterm-256color", 20, 60), false, false, sixty},
      {"79 x 50", terminal("xterm", 50, 79), false, false,
       "dirka: the terminal is 79 columns wide; the screen needs 80, so plain lines are written"},
      {"dumb and narrow", terminal("dumb", 20, 60), false, false, ""},
      {"TERM unset", terminal("", 24, 80), false, false, ""},
      {"NO_COLOR", terminal("xterm-256color", 24, 80, true), true, false, ""},
      {"a DEC terminal", terminal("vt100", 24, 80), true, false, ""},
      {"NO_COLOR and narrow", terminal("xterm-256color", 20, 60, true), false, false, sixty},
      {"output to a pipe", TerminalFacts{false, true, "xterm-256color", false, TerminalSize{20, 60}}, false,
       true, ""},
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ScreenChoice choice = chooseScreen(c.facts);
    EXPECT_EQ(choice.drawn, c.drawn);
    EXPECT_EQ(choice.colour, c.colour);
    EXPECT_EQ(choice.note, c.note);
  }
}

// 79 and 80 sit on either side of the limit, so an off-by-one comparison fails here.
TEST(TerminalFactsTest, EightyColumnsHoldTheScreen) {
  EXPECT_TRUE(screenFits(80));
  EXPECT_TRUE(screenFits(132));
  EXPECT_FALSE(screenFits(79));
  EXPECT_FALSE(screenFits(1));
}

}  // namespace
}  // namespace dirka
