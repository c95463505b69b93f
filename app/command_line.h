#pragma once
// The command line: device, option and path arguments, read once from left to right, then acted
// on in that order by the run.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dirka {

struct Run;

/// Whole arguments that follow the GNU conventions: the help screen with exit code 0, and the
/// version line, answered before anything is drawn.
inline constexpr std::string_view HelpWord = "--help";
inline constexpr std::string_view VersionWord = "--version";

struct Argument {
  enum class Kind { Device, Options, Path, Help, ShowSettings };
  Kind kind;
  /// The name after "}", the option group (at most 64 characters), or the path as DOS text.
  std::string text;
};

/// The arguments as they were typed. Device names and paths are kept whole: a cut name would
/// create, empty or list something other than what was asked for. A host path (see
/// isHostPathArgument) is that path on drive C:, the host root. No words read as one empty path.
std::vector<Argument> readCommandLine(const std::vector<std::string>& words);
/// The first byte of an option group that no option uses ("/" and "-" only start groups).
std::optional<char> firstUnknownLetter(std::string_view group);
/// Whether an argument beginning with "/" is a host path rather than an option group: it names an
/// existing host file or directory, or the part before its last "/" is an existing host directory;
/// the lone "/" is the root.
bool isHostPathArgument(std::string_view argument);

/// Acts on the arguments in order: --settings shows the effective settings and ends the run, --help
/// shows the help screen with exit code 0, a device argument redirects the report, an option group
/// names its first unknown letter (once a run) and applies its letters (the help screen ends the
/// run there, so later arguments are never looked at; the
/// alarm menu takes the settings from the block again, which undoes the letters before it and
/// empties the expanded path), a path is analysed. Then the report is opened, the current
/// directory is analysed when no path was given, and the setup menu runs when K asked for it.
void applyCommandLine(Run& run, const std::vector<Argument>& arguments);
/// The setup menu (K) and the alarm menu (X), each followed by the working settings taken from the
/// block again.
void setupMenu(Run& run);
void alarmMenu(Run& run);
/// Applies the letters of one option group in order.
void applyOptionLetters(Run& run, std::string_view group);

}  // namespace dirka
