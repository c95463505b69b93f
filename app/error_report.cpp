#include "app/error_report.h"

#include <string>

#include "app/run.h"
#include "app/run_end.h"
#include "app/run_sequence.h"
#include "app/user_settings.h"
#include "core/settings_save.h"
#include "core/visible_text.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "screen/text_screen.h"

namespace dirka {

namespace {

struct ErrorWords {
  DosError error;
  std::string_view screen;  // before the path in the report; empty: "Undefined error - "
  std::string_view reason;  // the line on standard error
};

constexpr ErrorWords ErrorTable[] = {
    {DosError::FileNotFound, "", "file not found"},
    {DosError::PathNotFound, "Path not found -   ", "path not found"},
    {DosError::TooManyOpenFiles, "", "too many open files"},
    {DosError::AccessDenied, "", "permission denied"},
    {DosError::InvalidDrive, "Invalid drive  -   ", "invalid drive"},
    {DosError::DiskReadError, "Disk read error -  ", "disk read error"},
    {DosError::DriveNotReady, "Drive not ready -  ", "drive not ready"},
    {DosError::DeviceReadFault, "Device read fault -", "device read fault"},
    {DosError::HardwareFailure, "Hardware failure - ", "hardware failure"},
    {DosError::InvalidSortOption, "Invalid option (Sort)", "invalid sort option"},
    {DosError::PrinterFault, "Printer fault - ", "printer fault"},
};

const ErrorWords* wordsFor(DosError error) {
  for (const ErrorWords& words : ErrorTable) {
    if (words.error == error) return &words;
  }
  return nullptr;
}

// Standard error takes host text: the path's code page 437 characters as UTF-8.
std::string hostText(std::string_view dosText) {
  std::string text;
  for (const char c : dosText) text += cp437ToUtf8(static_cast<uint8_t>(c));
  return text;
}

}  // namespace

std::string_view errorText(DosError error) {
  const ErrorWords* words = wordsFor(error);
  return words != nullptr && !words->screen.empty() ? words->screen : "Undefined error - ";
}

namespace {

std::string reasonWords(DosError error) {
  const ErrorWords* words = wordsFor(error);
  return words != nullptr ? std::string(words->reason) : "error " + std::to_string(errorNumber(error));
}

// True when the error being reported is the one the report's device or file could not be opened
// with: the report's name is then the one to blame, not the listed path's.
bool reportBlamed(const Run& run) {
  return run.commandLine.device && run.report.openError() == run.errorCode;
}

}  // namespace

std::string failureReason(const Status& failure) {
  // Error 5 stands for every refusal of the host, 4 and 100 for failures to read a directory on
  // the way; the host's own words say which one it was.
  const DosError error = failure.error();
  const bool hostWords = error == DosError::AccessDenied || error == DosError::TooManyOpenFiles ||
                         error == DosError::DiskReadError;
  std::string host = hostWords ? hostErrorWords(failure.hostError()) : std::string();
  if (!host.empty()) return host;
  return reasonWords(error);
}

std::string fileNameOf(std::string_view path) {
  const size_t cut = path.find_last_of("\\/:");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string programFileName() { return programFileNameOf(findOwnExePath()); }

std::string programFileNameOf(std::string_view exePath) {
  const std::string name = fileNameOf(exePath);
  return name.empty() ? "dirka" : name;
}

void checkIoResult(Run& run) {
  run.errorCode = run.pendingIoError;
  run.pendingIoError = Status();
  if (!run.errorCode.ok()) reportError(run);
}

void reportError(Run& run, const Status& failure) {
  run.errorCode = failure;
  reportError(run);
}

void reportError(Run& run, DosError error) { reportError(run, Status(error)); }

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
  const bool byReport = reportBlamed(run);
  // The report's name is host text as typed; the listed path is DOS text already.
  const std::string blamed =
      byReport ? process().dosPathText(*run.commandLine.device) : std::string(run.path.expandedPath);
  line(" Error # " + std::to_string(errorNumber(run.errorCode)));
  line(" " + std::string(errorText(run.errorCode.error())) + visibleText(blamed));
  line(" Program halted");
  line("");
  // The whole file name, so that the hint is a command the shell can run.
  const std::string n = visibleText(process().dosPathText(fileNameOf(findOwnExePath())));
  line("");
  line(" Type " + n + "/?  or " + n + " -?  for HELP SCREEN ");
  std::string failure = programFileName() + ": " + hostText(visibleText(blamed)) + ": " +
                        (byReport ? reasonWords(run.errorCode.error()) : failureReason(run.errorCode));
  // Every later run fails the same way until the saved 0 is changed: say where it is.
  if (run.errorCode.error() == DosError::InvalidSortOption)
    failure += ": " + zeroSortKeyOrigin(run.variant->programName, programFileName());
  process().reportFailure(failure);
  restoreDirectories(run);
  endRun(ExitStatus::ErrorReport);
}

}  // namespace dirka
