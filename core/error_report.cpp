#include "core/error_report.h"

#include <string>

#include "core/run_end.h"
#include "core/run_sequence.h"
#include "core/visible_text.h"
#include "dirdata/path_analysis.h"
#include "listing/channels.h"
#include "platform/platform.h"
#include "screen/self_update.h"
#include "screen/text_screen.h"

namespace dirka {

int ErrorCode = 0;
int PendingIoError = 0;

const std::array<std::string_view, 18> HelpLines = {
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

std::string_view errorText(int code) {
  switch (code) {
    case 3:
      return "Path not found -   ";
    case 15:
      return "Invalid drive  -   ";
    case 100:
      return "Disk read error -  ";
    case 152:
      return "Drive not ready -  ";
    case 161:
      return "Device read fault -";
    case 162:
      return "Hardware failure - ";
    case 300:
      return "Printer fault - ";
    case 200:
      return "Invalid option (Sort)";
    default:
      return "Undefined error - ";
  }
}

namespace {

// The program's name: after the last "\", "/" or ":", up to the first ".", at most 8 characters.
std::string programName(const std::string& path) {
  const size_t cut = path.find_last_of("\\/:");
  std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
  name = name.substr(0, name.find('.'));
  return name.substr(0, 8);
}

}  // namespace

void checkIoResult() {
  ErrorCode = PendingIoError;
  PendingIoError = 0;
  if (ErrorCode != 0) reportError();
}

void reportError() {
  beep();
  endScreenLine();
  endScreenLine();
  endScreenLine();
  screenWrite(" Error # " + std::to_string(ErrorCode));
  endScreenLine();
  writeScreenLine(" " + std::string(errorText(ErrorCode)) + visibleText(ExpandedPath));
  writeScreenLine(" Program halted");
  endScreenLine();
  const std::string n = visibleText(programName(findOwnExePath()));
  endScreenLine();
  writeScreenLine(" Type " + n + "/?  or " + n + " -?  for HELP SCREEN ");
  restoreDirectories();
  endRun(0);
}

void showHelpScreen() {
  console().clearScreen();
  centreTitle(1, "  DIRKA-QX  HELP  REFERENCE " + NoticeText);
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
  endRun(1);
}

}  // namespace dirka
