/*
 * Runs the CUPS command line tools as child processes: lp prints a collected report, and lpstat
 * tells the state of the default destination. A failed print becomes one line of text for the
 * caller, a status query one of three status bytes. The two lpstat queries run in a fixed order,
 * because the second asks about the name the first one finds.
 */
#include "platform/host/processes/host_printer.h"

#include <chrono>
#include <cstring>
#include <vector>

#include "platform/host/processes/child_process.h"

namespace dirka {

namespace {

constexpr uint8_t PrinterReady = 0x90;    // not busy, selected
constexpr uint8_t PrinterBusy = 0x10;     // selected but busy: stopped or refusing jobs
constexpr uint8_t PrinterMissing = 0x08;  // I/O error, not selected: no destination or no server
// Shared by both lpstat calls: when the first takes 1500 ms, the second may take 2500.
constexpr int StatusBudgetMilliseconds = 4000;
constexpr int SubmitTimeoutMilliseconds = 60000;

std::string firstLine(const std::string& text) {
  const size_t end = text.find('\n');
  // Without a line break `end` is npos, and the whole text is returned.
  return text.substr(0, end);
}

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

int millisecondsLeft(std::chrono::steady_clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// The name after "system default destination: ", without an lpoptions instance; empty when none.
std::string defaultDestination(const std::string& lpstatOutput) {
  constexpr std::string_view Lead = "system default destination: ";
  const size_t at = lpstatOutput.find(Lead);
  if (at == std::string::npos) return {};
  std::string name = firstLine(lpstatOutput.substr(at + Lead.size()));
  // "office/draft" becomes "office"; without a slash the name stays whole.
  name = name.substr(0, name.find('/'));
  while (!name.empty() && (name.back() == ' ' || name.back() == '\r')) name.pop_back();
  return name;
}

}  // namespace

bool HostPrinterJob::submit(std::string& why) {
  if (bytes_.empty()) return true;
  // No file is named after "--", so lp reads the report from its standard input.
  const CommandResult lp = runCommand({"lp", "-t", "dirka report", "--"}, bytes_, SubmitTimeoutMilliseconds);
  // Cleared on failure too, so submitting again sends nothing and returns true.
  bytes_.clear();
  if (lp.succeeded()) return true;
  if (!lp.started) {
    why = "the print command lp could not be run (is the CUPS client installed?)";
  } else if (lp.timedOut) {
    why = "the print command lp did not finish in time";
  } else if (lp.error) {
    why =
        std::string("the print command lp could not be fed the report: ") + std::strerror(lp.error.number());
  } else {
    const std::string message = firstLine(lp.errors);
    // lp's own first error line is preferred; the exit code stands in when it printed none.
    why = message.empty() ? "lp refused the job (exit code " + std::to_string(lp.exitCode) + ")" : message;
  }
  return false;
}

uint8_t defaultPrinterStatus() {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(StatusBudgetMilliseconds);
  const CommandResult query = runCommand({"lpstat", "-d"}, {}, millisecondsLeft(deadline));
  const std::string name = query.succeeded() ? defaultDestination(query.output) : std::string();
  if (name.empty()) return PrinterMissing;

  const CommandResult state = runCommand({"lpstat", "-p", name, "-a", name}, {}, millisecondsLeft(deadline));
  if (!state.succeeded()) return PrinterMissing;
  const std::string& text = state.output;
  // A disabled printer matches neither phrase, and so ends up as busy rather than missing.
  const bool working =
      contains(text, "printer " + name + " is idle") || contains(text, "printer " + name + " now printing");
  const bool accepting =
      contains(text, name + " accepting requests") && !contains(text, name + " not accepting");
  return working && accepting ? PrinterReady : PrinterBusy;
}

}  // namespace dirka
