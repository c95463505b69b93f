/*
 * Turns an error code into a report on the screen and one line on standard error, then ends the
 * run; the help screen ends it too. checkIoResult moves PendingIoError into ErrorCode and calls
 * reportError when it is not zero. The report also names ExpandedPath, so ErrorCode and
 * ExpandedPath must both be set before reportError is called. ErrorTable holds separate wording
 * for the two outputs.
 */
#include "core/error_report.h"

#include <string>

#include "core/run_end.h"
#include "core/run_sequence.h"
#include "core/visible_text.h"
#include "dirdata/path_analysis.h"
#include "listing/channels.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "screen/self_update.h"
#include "screen/text_screen.h"

namespace dirka {

int ErrorCode = 0;
int PendingIoError = 0;

// showHelpScreen prints these by fixed index, in blocks 0-5, 6-7, 8-16 and 17 with blank lines
// between, so adding or removing a line means changing its loops as well as the array size.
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

namespace {

struct ErrorWords {
  int code;
  std::string_view screen;  // before the path in the report; empty: "Undefined error - "
  std::string_view reason;  // the line on standard error
};

constexpr ErrorWords ErrorTable[] = {
    {2, "", "file not found"},
    {3, "Path not found -   ", "path not found"},
    {4, "", "too many open files"},
    {5, "", "permission denied"},
    {15, "Invalid drive  -   ", "invalid drive"},
    {100, "Disk read error -  ", "disk read error"},
    {152, "Drive not ready -  ", "drive not ready"},
    {161, "Device read fault -", "device read fault"},
    {162, "Hardware failure - ", "hardware failure"},
    {200, "Invalid option (Sort)", "invalid sort option"},
    {300, "Printer fault - ", "printer fault"},
};

const ErrorWords* wordsFor(int code) {
  for (const ErrorWords& words : ErrorTable) {
    if (words.code == code) return &words;
  }
  return nullptr;
}

}  // namespace

// A code that is missing from the table and one with an empty screen text read the same here: code
// 2 gives "Undefined error - ", though failureReason(2) gives "file not found".
std::string_view errorText(int code) {
  const ErrorWords* words = wordsFor(code);
  return words != nullptr && !words->screen.empty() ? words->screen : "Undefined error - ";
}

std::string failureReason(int code) {
  // Error 5 stands for every refusal of the host; its own words say which one it was.
  std::string host = code == 5 ? drives().changeFailureText() : std::string();
  // The host's words win over the table's "permission denied", which remains the answer when the
  // host has none. A code outside the table, such as 7, gives "error 7".
  if (!host.empty()) return host;
  const ErrorWords* words = wordsFor(code);
  return words != nullptr ? std::string(words->reason) : "error " + std::to_string(code);
}

std::string fileNameOf(std::string_view path) {
  // The colon counts as a separator, so "C:A.EXE" gives "A.EXE" just as "C:\BIN\A.EXE" does. A
  // path that ends in a separator gives an empty name.
  const size_t cut = path.find_last_of("\\/:");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string programFileName() {
  const std::string name = fileNameOf(findOwnExePath());
  return name.empty() ? "dirka" : name;
}

namespace {

// Standard error takes host text: the path's code page 437 characters as UTF-8.
std::string hostText(std::string_view dosText) {
  std::string text;
  // Each character is a single byte in code page 437, so bytes convert independently, and one may
  // become several: 0x82 (é) becomes C3 A9. The cast keeps bytes above 127 from turning negative
  // where char is signed.
  for (const char c : dosText) text += cp437ToUtf8(static_cast<uint8_t>(c));
  return text;
}

}  // namespace

void checkIoResult() {
  ErrorCode = PendingIoError;
  // Cleared before reporting, so that one failure is taken up once; a later call with nothing
  // pending also sets ErrorCode back to 0.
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
  // The table's screen texts carry their own trailing dash or spaces, so the path is appended
  // directly.
  writeScreenLine(" " + std::string(errorText(ErrorCode)) + visibleText(ExpandedPath));
  writeScreenLine(" Program halted");
  endScreenLine();
  // The whole file name, so that the hint is a command the shell can run.
  const std::string n = visibleText(process().dosPathText(fileNameOf(findOwnExePath())));
  endScreenLine();
  writeScreenLine(" Type " + n + "/?  or " + n + " -?  for HELP SCREEN ");
  // For code 3 and the path C:\X the line reads "dirka: C:\X: path not found" when the program
  // file is named dirka.
  process().reportFailure(programFileName() + ": " + hostText(visibleText(ExpandedPath)) + ": " +
                          failureReason(ErrorCode));
  // The directories are put back before endRun, the last step of the report.
  restoreDirectories();
  endRun(ErrorReportExitCode);
}

void showHelpScreen(int exitCode) {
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
  endRun(exitCode);
}

}  // namespace dirka
