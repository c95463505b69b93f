/*
 * Turns the program's words into typed arguments, then acts on them. `readCommandLine` only
 * classifies; it changes nothing in the run, and `applyCommandLine` later walks its result from
 * left to right. Menus, settings and the report's device all meet in the shared `Run`: each menu
 * edits the settings block, after which the working settings are taken from it afresh, so the
 * order of arguments matters. Paths that stop the run leave by the exception `endRun` throws, so
 * callers need no result to test.
 */
#include "app/command_line.h"

#include <algorithm>
#include <cstdio>

#include "app/error_report.h"
#include "app/help_screen.h"
#include "app/run.h"
#include "app/run_end.h"
#include "app/run_sequence.h"
#include "app/user_settings.h"
#include "core/option_letters.h"
#include "core/text.h"
#include "core/visible_text.h"
#include "platform/platform.h"
#include "screen/menus.h"

namespace dirka {

// Case is ignored, so "/p" and "/P" are judged alike. The byte comes back as typed, because the
// message shows it that way.
std::optional<char> firstUnknownLetter(std::string_view group) {
  for (const char c : group) {
    if (c != '/' && c != '-' && OptionLetters.find(upperCaseChar(c)) == std::string_view::npos) return c;
  }
  return std::nullopt;
}

// Decides by asking the host, so the same word can change meaning with the file system. "/tmp/new"
// is a path when "/tmp" is a directory, even if "new" does not exist. "/P" has its only slash at
// position 0, so it has no parent to test and counts as options unless something named "/P"
// exists.
bool isHostPathArgument(std::string_view argument) {
  if (argument.empty() || argument[0] != '/') return false;
  if (argument == "/") return true;
  const HostPaths& paths = hostPaths();
  if (paths.hostPathKind(argument) != HostPathKind::Missing) return true;
  const size_t last = argument.rfind('/');
  return last > 0 && paths.hostPathKind(argument.substr(0, last)) == HostPathKind::Directory;
}

namespace {

Argument pathArgument(const std::string& word, bool hostPath) {
  // Drive C: is the host root, so a host path is that path on C:.
  const std::string typed = hostPath ? "C:" + word : word;
  return {Argument::Kind::Path, process().dosPathText(typed), typed};
}

// Without a default label, a compiler that checks enum switches can point out a newly added
// option; until it has a case, it would come out as ShowSettings.
Argument::Kind kindOf(LongOption option) {
  switch (option) {
    case LongOption::Help:
      return Argument::Kind::Help;
    case LongOption::Version:
      return Argument::Kind::Version;
    case LongOption::Whole:
      return Argument::Kind::Whole;
    case LongOption::Settings:
      break;
  }
  return Argument::Kind::ShowSettings;
}

// The words up to the one that ends the options.
std::vector<std::string>::const_iterator endOfOptions(const std::vector<std::string>& words) {
  // Without an end marker this is `words.end()`, so callers search every word.
  return std::find(words.begin(), words.end(), EndOfOptions);
}

}  // namespace

std::vector<Argument> readCommandLine(const std::vector<std::string>& words) {
  std::vector<Argument> arguments;
  const size_t n = words.size();
  bool optionsEnded = false;
  size_t i = 1;
  // The body runs once even for no words: `n` is 0, `a` is empty, and it falls through to the last
  // branch as one empty path. With two words, `i` reads 1 and 2 and stops at 3.
  do {
    const std::string a = i <= n ? words[i - 1] : std::string();
    ++i;
    // Tested ahead of `optionsEnded`, so a device is still recognised after "--".
    if (!a.empty() && a[0] == '}') {
      arguments.push_back({Argument::Kind::Device, a.substr(1), {}});
    } else if (optionsEnded) {
      arguments.push_back(pathArgument(a, !a.empty() && a[0] == '/'));
    } else if (a == EndOfOptions) {
      optionsEnded = true;
    } else if (looksLikeLongOption(a)) {
      // Long options must be taken before the letter groups, whose test for a leading "-" would
      // match them too.
      const std::optional<LongOption> option = longOptionNamed(a);
      arguments.push_back({option ? kindOf(*option) : Argument::Kind::UnknownOption, a, {}});
    } else if (isHostPathArgument(a)) {
      arguments.push_back(pathArgument(a, true));
    } else if (!a.empty() && (a[0] == '/' || a[0] == '-')) {
      // Option letters past the 64th are ignored.
      arguments.push_back({Argument::Kind::Options, bounded(a, 64), {}});
    } else {
      arguments.push_back(pathArgument(a, false));
    }
  } while (i <= n);
  return arguments;
}

std::optional<std::string> unknownLongOption(const std::vector<std::string>& words) {
  const auto end = endOfOptions(words);
  const auto unknown = std::find_if(words.begin(), end, [](const std::string& word) {
    return looksLikeLongOption(word) && !longOptionNamed(word);
  });
  if (unknown == end) return std::nullopt;
  return *unknown;
}

bool versionAsked(const std::vector<std::string>& words) {
  const auto end = endOfOptions(words);
  // A word that names no long option gives an empty optional, which compares unequal to Version.
  return std::any_of(words.begin(), end,
                     [](const std::string& word) { return longOptionNamed(word) == LongOption::Version; });
}

std::string unknownOptionNote(std::string_view programFileName, std::string_view word) {
  const std::string name(programFileName);
  return name + ": unknown option " + visibleText(word) + " (see " + name + " --help)";
}

namespace {

// The letter as typed when it is printable ASCII, else its byte value, so that the message never
// carries a control code or a piece of a UTF-8 character.
std::string shownLetter(char letter) {
  // Where `char` is signed, byte 0xE9 would be negative and print with extra leading F digits; the
  // cast makes it "\xE9". A space (32) is outside the range and shows as "\x20".
  const auto code = static_cast<unsigned char>(letter);
  if (code > 32 && code < 127) return std::string(1, letter);
  char hex[8];
  std::snprintf(hex, sizeof hex, "\\x%02X", code);
  return hex;
}

}  // namespace

// A failed save has said so on the screen, a menu whose input ended before it gave a key says so
// on standard error.
void endUnlessSaved(MenuOutcome outcome, std::string_view menu) {
  if (outcome == MenuOutcome::Saved) return;
  // `endRun` throws, so the drawing guard's status is not replaced by the one at the end.
  if (outcome == MenuOutcome::OffScreen) endRun(ExitStatus::DrawingGuard);
  if (outcome == MenuOutcome::InputEnded) {
    process().warn(programFileName() + ": the " + std::string(menu) +
                   " menu's input ended before its last question; nothing was saved");
  }
  endRun(ExitStatus::MenuSavedNothing);
}

void setupMenu(Run& run) {
  endUnlessSaved(
      runSetupMenu(MenuFacts{run.colours, run.screen, run.variant->programName}, run.settingsBlock), "setup");
  // Row 0 tells a later ShowSettings argument not to move the cursor back over what the menu drew.
  run.startRow = 0;
  loadWorkingSettings(run);
}

void alarmMenu(Run& run) {
  endUnlessSaved(
      runAlarmMenu(MenuFacts{run.colours, run.screen, run.variant->programName}, run.settingsBlock), "alarm");
  run.startRow = 0;
  loadWorkingSettings(run);
}

// The alarm menu reloads the settings in mid-group, which also clears `setupRequested`. So "/KX"
// drops the request for the setup menu, while "/XK" keeps it.
void applyOptionLetters(Run& run, std::string_view group) {
  for (const char letter : group) {
    switch (applyOptionLetter(letter, run.settings)) {
      case OptionAction::HelpScreen:
        // Does not return, so control cannot run on into the setup case.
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
  // The whole list is searched first, so a bad long option at the end stops the run before an
  // earlier "/X" could open its menu.
  const auto unknownOption = std::find_if(arguments.begin(), arguments.end(), [](const Argument& argument) {
    return argument.kind == Argument::Kind::UnknownOption;
  });
  if (unknownOption != arguments.end()) {
    process().warn(unknownOptionNote(programFileName(), unknownOption->text));
    endRun(ExitStatus::UnknownOption);
  }
  bool redirected = false;
  bool pathSeen = false;
  bool unknownNamed = false;
  for (const Argument& argument : arguments) {
    // Overwritten by each argument, so only the last one decides. "/P }out.txt" redirects the
    // listing; "}out.txt /P" leaves it on the screen, though `lastDeviceName` still holds
    // "out.txt" for the printer check.
    redirected = argument.kind == Argument::Kind::Device;
    switch (argument.kind) {
      case Argument::Kind::ShowSettings:
        // They are no listing: they begin where the run did, unless a menu has drawn since.
        if (run.startRow > 0) console().moveCursor(1, run.startRow);
        showEffectiveSettings(run.variant->programName, run.settingsBlock);
      case Argument::Kind::Device:
        run.commandLine.lastDeviceName = argument.text;
        break;
      case Argument::Kind::Whole:
        run.wholeDirectory = true;
        break;
      case Argument::Kind::Version:
      case Argument::Kind::UnknownOption:
        break;
      case Argument::Kind::Help:
        showHelpScreen(run, ExitStatus::Answered);  // asked for the GNU way: not a failed run
      case Argument::Kind::Options: {
        // Named before the letters act, since one of them may end the run.
        const std::optional<char> unknown = firstUnknownLetter(argument.text);
        if (unknown && !unknownNamed) {
          const std::string name = programFileName();
          std::string note = name + ": option letter ";
          note += shownLetter(*unknown);
          note += " is not known (see " + name + " /H)";
          process().warn(note);
          unknownNamed = true;
        }
        applyOptionLetters(run, argument.text);
        break;
      }
      case Argument::Kind::Path:
        analysePath(run.path, argument.text, argument.typed);
        pathSeen = true;
        break;
    }
  }
  // Opening waits until the loop is over, so a run that ends on the help screen has not touched
  // the device or file. A failure is only stored here; `checkIoResult` reports it once the run
  // enters the target directory.
  if (redirected) {
    run.commandLine.device = run.commandLine.lastDeviceName;
    if (const Status opened = run.report.open(*run.commandLine.device); !opened.ok())
      run.pendingIoError = opened;
  }
  if (!pathSeen) analysePath(run.path, "");
  if (run.setupRequested) setupMenu(run);
}

}  // namespace dirka
