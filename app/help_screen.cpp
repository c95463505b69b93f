/*
 * Prints a fixed table of lines under a centred title that carries the run's notice, then ends the
 * run with the status the caller chose. It reads the run but changes nothing in it.
 */
#include "app/help_screen.h"

#include <array>
#include <string_view>

#include "app/run.h"
#include "app/run_end.h"
#include "platform/platform.h"
#include "screen/screen_lines.h"
#include "screen/text_screen.h"

namespace dirka {

namespace {

// The position of a line is its meaning: showHelpScreen picks the blocks by index, so adding or
// moving a line means changing the loop bounds and single indexes there too.
constexpr std::array<std::string_view, 18> HelpLines = {
    "                          Screen  Display  Options",
    "                          ------------------------",
    "      (1) - (one file per line)  .......  name, attr, size, date, time",
    "      (2) - (two       \"    \" )  .......  name, size, date, time",
    "      (3) - (three     \"    \" )  .......  name, size,",
    "      (5) - (five      \"    \" )  .......  name ",
    "      (4) - (Auto Format  Sel )  .......  selects best display format",
    "      (6) - (Summary Only Rpt )  .......  shows only Summary report",
    "      Sort Options            Toggle  Options            Configure Options",
    "      ------------      ----------------------------     -----------------",
    "      (N)ame           (P)ause           Screen full     (K)    Setup menu",
    "      (D)ate           (C)lear         Screen  first     (X)    Alarm menu",
    "      (T)ime           (I)nclude    Copyright notice",
    "      (S)ize           (R)everse      Sort direction",
    "      (E)xtension",
    "      (A)ttribute       NOTE       use  '}' for printer output",
    "      (O)ff             IE         DIRKA }prn <enter>",
    "         Usage: DIRKA  [path \\ filespec]  [/options]  [}device] <enter>",
};

}  // namespace

void showHelpScreen(const Run& run, ExitStatus status) {
  console().clearScreen();
  centreTitle(1, "  DIRKA-QX  HELP  REFERENCE " + run.noticeText, run.colours);
  endScreenLine();
  endScreenLine();
  for (size_t i = 0; i < 6; ++i) writeScreenLine(HelpLines[i]);
  endScreenLine();
  writeScreenLine(HelpLines[6]);
  writeScreenLine(HelpLines[7]);
  endScreenLine();
  for (size_t i = 8; i < 17; ++i) writeScreenLine(HelpLines[i]);
  endScreenLine();
  writeScreenLine(HelpLines[17]);
  // Throws, which keeps the [[noreturn]] promise that callers' switch cases without a break rely
  // on.
  endRun(status);
}

}  // namespace dirka
