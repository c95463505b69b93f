#include "app/error_report.h"

#include <string>

#include "app/run.h"
#include "app/run_sequence.h"
#include "core/run_end.h"
#include "core/visible_text.h"
#include "platform/platform.h"
#include "screen/screen_lines.h"
#include "screen/self_update.h"
#include "screen/text_screen.h"

namespace dirka {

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

std::string_view errorText(DosError error) {
  switch (error) {
    case DosError::PathNotFound:
      return "Path not found -   ";
    case DosError::InvalidDrive:
      return "Invalid drive  -   ";
    case DosError::DiskReadError:
      return "Disk read error -  ";
    case DosError::DriveNotReady:
      return "Drive not ready -  ";
    case DosError::DeviceReadFault:
      return "Device read fault -";
    case DosError::HardwareFailure:
      return "Hardware failure - ";
    case DosError::PrinterFault:
      return "Printer fault - ";
    case DosError::InvalidSortOption:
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

void checkIoResult(Run& run) {
  run.errorCode = run.pendingIoError;
  run.pendingIoError = DosError::None;
  if (run.errorCode != DosError::None) reportError(run);
}

void reportError(Run& run, DosError error) {
  run.errorCode = error;
  reportError(run);
}

// The lines go through the report channel's screen side: a failed report write silences them.
void reportError(Run& run) {
  beep();
  ReportChannel& screen = run.report;
  const auto line = [&screen](std::string_view text) {
    screen.screenWrite(text);
    screen.screenWrite("\r\n");
  };
  line("");
  line("");
  line("");
  line(" Error # " + std::to_string(errorNumber(run.errorCode)));
  line(" " + std::string(errorText(run.errorCode)) + visibleText(run.path.expandedPath));
  line(" Program halted");
  line("");
  const std::string n = visibleText(programName(findOwnExePath()));
  line("");
  line(" Type " + n + "/?  or " + n + " -?  for HELP SCREEN ");
  restoreDirectories(run);
  endRun(0);
}

void showHelpScreen(const Run& run) {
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
  endRun(1);
}

}  // namespace dirka
