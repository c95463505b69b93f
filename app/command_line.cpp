#include "app/command_line.h"

#include "app/error_report.h"
#include "app/run.h"
#include "app/run_sequence.h"
#include "core/option_letters.h"
#include "core/text.h"
#include "platform/platform.h"
#include "screen/menus.h"

namespace dirka {

std::vector<Argument> readCommandLine(const std::vector<std::string>& words) {
  std::vector<Argument> arguments;
  const size_t n = words.size();
  size_t i = 1;
  do {
    const std::string a = i <= n ? words[i - 1] : std::string();
    if (!a.empty() && a[0] == '}') {
      arguments.push_back({Argument::Kind::Device, a.substr(1)});
    } else if (!a.empty() && (a[0] == '/' || a[0] == '-')) {
      // Option letters past the 64th are ignored.
      arguments.push_back({Argument::Kind::Options, bounded(a, 64)});
    } else {
      arguments.push_back({Argument::Kind::Path, process().dosPathText(a)});
    }
    ++i;
  } while (i <= n);
  return arguments;
}

void setupMenu(Run& run) {
  runSetupMenu(run.colours, run.screen);
  loadWorkingSettings(run);
}

void alarmMenu(Run& run) {
  runAlarmMenu(run.colours);
  loadWorkingSettings(run);
}

void applyOptionLetters(Run& run, std::string_view group) {
  for (const char letter : group) {
    switch (applyOptionLetter(letter, run.settings)) {
      case OptionAction::HelpScreen:
        showHelpScreen(run);
      case OptionAction::SetupMenu:
        run.setupRequested = true;
        break;
      case OptionAction::AlarmMenu:
        alarmMenu(run);
        break;
      case OptionAction::None:
        break;
    }
  }
}

void applyCommandLine(Run& run, const std::vector<Argument>& arguments) {
  bool redirected = false;
  bool pathSeen = false;
  for (const Argument& argument : arguments) {
    redirected = argument.kind == Argument::Kind::Device;
    switch (argument.kind) {
      case Argument::Kind::Device:
        run.commandLine.lastDeviceName = argument.text;
        break;
      case Argument::Kind::Options:
        applyOptionLetters(run, argument.text);
        break;
      case Argument::Kind::Path:
        analysePath(run.path, argument.text);
        pathSeen = true;
        break;
    }
  }
  if (redirected) {
    run.commandLine.device = run.commandLine.lastDeviceName;
    const DosError error = dosError(run.report.open(*run.commandLine.device));
    if (error != DosError::None) run.pendingIoError = error;
  }
  if (!pathSeen) analysePath(run.path, "");
  if (run.setupRequested) setupMenu(run);
}

}  // namespace dirka
