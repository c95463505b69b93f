#pragma once
// The command line: device, option and path arguments, read once from left to right, then acted
// on in that order by the run.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/menus.h"

namespace dirka {

struct Run;

struct Argument {
  /// Help, Version, ShowSettings and Whole are the long options (core/option_letters.h);
  /// UnknownOption is any other word written as one.
  enum class Kind { Device, Options, Path, Help, Version, ShowSettings, Whole, UnknownOption };
  Kind kind;
  /// The name after "}", the option group (at most 64 characters), or the path as DOS text.
  std::string text;
  /// A path as the host gave it, before its conversion to DOS text: its last component may be
  /// the exact host name of an entry.
  std::string typed;
};

/// The arguments as they were typed. Device names and paths are kept whole: a cut name would
/// create, empty or list something other than what was asked for. A host path (see
/// isHostPathArgument) is that path on drive C:, the host root. No words read as one empty path.
/// "--" ends the options: every later word is a device or a path (one beginning with "/" a host
/// path).
std::vector<Argument> readCommandLine(const std::vector<std::string>& words);
/// The first word before "--" that is written as a long option and is none, if there is one.
std::optional<std::string> unknownLongOption(const std::vector<std::string>& words);
/// Whether a word before "--" asks for the version line.
bool versionAsked(const std::vector<std::string>& words);
/// The line on standard error that refuses an unknown long option, for the program of this file
/// name.
std::string unknownOptionNote(std::string_view programFileName, std::string_view word);
/// The first byte of an option group that no option uses ("/" and "-" only start groups).
std::optional<char> firstUnknownLetter(std::string_view group);
/// Whether an argument beginning with "/" is a host path rather than an option group: it names an
/// existing host file or directory, or the part before its last "/" is an existing host directory;
/// the lone "/" is the root.
bool isHostPathArgument(std::string_view argument);

/// Refuses the run for an unknown long option before anything is acted on (exit code 2, the note
/// on standard error). Otherwise acts on the arguments in order: --version is answered before the
/// run and does nothing here, --settings shows the effective settings and ends the run, --help
/// shows the help screen with exit code 0, a device argument redirects the report, an option group
/// names its first unknown letter (once a run) and applies its letters (the help screen ends the
/// run there, so later arguments are never looked at; the
/// alarm menu takes the settings from the block again, which undoes the letters before it and
/// empties the expanded path), a path is analysed. Then the report is opened, the current
/// directory is analysed when no path was given, and the setup menu runs when K asked for it.
void applyCommandLine(Run& run, const std::vector<Argument>& arguments);
/// Ends the run unless the menu saved its answers: a menu that saved nothing (its input ended
/// before it gave a key, or the save failed) with exit code 1, one whose frame began off the
/// screen with the drawing guard's 3.
void endUnlessSaved(MenuOutcome outcome, std::string_view menu);
/// The setup menu (K) and the alarm menu (X) on the run's block, each followed by the working
/// settings taken from the block again.
void setupMenu(Run& run);
void alarmMenu(Run& run);
/// Applies the letters of one option group in order.
void applyOptionLetters(Run& run, std::string_view group);

}  // namespace dirka
