#pragma once
// The command line: device, option and path arguments, read once from left to right.

#include <optional>
#include <string>
#include <string_view>

namespace dirka {

/// True exactly when the last argument was a device argument ("}" and a name).
extern bool Redirected;
/// The name after "}" of the last device argument; empty when there was none.
extern std::string DeviceName;

/// Whole arguments that follow the GNU conventions: the help screen with exit code 0, and the
/// version line, answered before anything is drawn.
inline constexpr std::string_view HelpWord = "--help";
inline constexpr std::string_view VersionWord = "--version";

void parseCommandLine();
void applyOptionLetters(std::string_view argument);
/// The first byte of an option group that no option uses ("/" and "-" only start groups).
std::optional<char> firstUnknownLetter(std::string_view group);
/// Whether an argument beginning with "/" is a host path rather than an option group: it names an
/// existing host file or directory, or the part before its last "/" is an existing host directory;
/// the lone "/" is the root.
bool isHostPathArgument(std::string_view argument);

}  // namespace dirka
