#include "app/user_settings.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "app/run_end.h"
#include "core/settings.h"
#include "core/settings_file.h"
#include "core/visible_text.h"
#include "platform/platform.h"
#include "screen/screen_lines.h"

namespace dirka {

namespace {

// A file of many bad lines (another program's file put in its place) is not worth a screenful.
constexpr size_t ProblemLinesShown = 10;
// Room for "# file: " on an 80-column row.
constexpr size_t ShownPathWidth = 70;

std::string problemLine(std::string_view programName, const std::string& path,
                        const SettingsFileProblem& problem) {
  const std::string place = problem.line == 0 ? path : path + ":" + std::to_string(problem.line);
  return std::string(programName) + ": " + place + ": " + problem.what;
}

// A comment line of the output holds one screen row; a longer path keeps its end.
std::string pathForRow(std::string path) {
  if (path.size() > ShownPathWidth) path = "..." + path.substr(path.size() - (ShownPathWidth - 3));
  return path;
}

}  // namespace

UserSettings loadUserSettings(std::string_view programName, const SettingsRecord& block) {
  const std::string name(programName);
  SettingsStore& store = settingsStore();
  const std::string path = store.userFilePath(name);
  const UserFileText file = store.readUserFile(path, SettingsFileLimit);
  if (file.state == UserFileText::State::Missing) return {block};
  if (file.state != UserFileText::State::Read) {
    process().warn(name + ": " + path + ": " + file.why + "; the program's own settings are used");
    return {block};
  }
  const ParsedSettings parsed = parseSettingsFile(file.text, block);
  const size_t shown =
      parsed.problems.size() > ProblemLinesShown ? ProblemLinesShown - 1 : parsed.problems.size();
  for (size_t i = 0; i < shown; ++i) process().warn(problemLine(name, path, parsed.problems[i]));
  if (shown < parsed.problems.size()) {
    process().warn(name + ": " + path + ": " + std::to_string(parsed.problems.size() - shown) +
                   " more lines ignored");
  }
  return {parsed.block, parsed.wholeDirectory};
}

std::string zeroSortKeyOrigin(std::string_view programName, std::string_view command) {
  SettingsStore& store = settingsStore();
  const std::string path = store.userFilePath(std::string(programName));
  const UserFileText file = store.readUserFile(path, SettingsFileLimit);
  // Read again rather than remembered: a menu of this run may have saved the 0 since start-up.
  const auto& fields = settingsFields();
  const auto sortKey =
      std::find_if(fields.begin(), fields.end(), [](const SettingsField& f) { return f.name == "sortKey"; });
  int line = 0;
  if (file.state == UserFileText::State::Read) {
    // The lines that set each field are the same over any block.
    line =
        parseSettingsFile(file.text, SettingsRecord{}).lines[static_cast<size_t>(sortKey - fields.begin())];
  }
  const std::string run = std::string(command) + " /K";
  const std::string shownFile = visibleText(store.shownPath(path));
  if (line != 0) {
    return "sortKey = 0 is set on line " + std::to_string(line) + " of " + shownFile +
           "; change it there to a number from 1 to 7, or choose a sort with " + run;
  }
  std::string origin =
      "the sort key saved in " + visibleText(process().ownExePath()) + " is 0; choose a sort with " + run;
  if (!path.empty()) origin += ", or set sortKey in " + shownFile;
  return origin;
}

void showEffectiveSettings(std::string_view programName, const SettingsRecord& block) {
  const std::string name(programName);
  SettingsStore& store = settingsStore();
  const std::string path = store.userFilePath(name);
  const UserFileText file = store.readUserFile(path, SettingsFileLimit);
  // The run's block already holds the file's values; parsing again tells which they are.
  ParsedSettings effective{block, {}, {}, {}};
  std::string fileText = path.empty() ? "none (no home directory)" : store.shownPath(path);
  if (file.state == UserFileText::State::Read) {
    const ParsedSettings parsed = parseSettingsFile(file.text, block);
    effective.fromFile = parsed.fromFile;
    effective.wholeDirectory = parsed.wholeDirectory;
    effective.wholeDirectoryLine = parsed.wholeDirectoryLine;
  } else {
    fileText += file.state == UserFileText::State::Missing ? " (none)" : " (not read)";
  }
  const std::string text =
      formatEffectiveSettings(effective, name, pathForRow(fileText), pathForRow(process().ownExePath()));
  std::string_view rest = text;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    writeScreenLine(process().dosPathText(std::string(rest.substr(0, end))));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  endRun(ExitStatus::Answered);
}

}  // namespace dirka
