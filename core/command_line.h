#pragma once
// The command line: device, option and path arguments, read once from left to right.

#include <string>
#include <string_view>

namespace dirka {

/// True exactly when the last argument was a device argument ("}" and a name).
extern bool Redirected;
/// The name after "}" of the last device argument; empty when there was none.
extern std::string DeviceName;

void parseCommandLine();
void applyOptionLetters(std::string_view argument);

}  // namespace dirka
