#pragma once
// Text that came from the user (a path typed on the command line) may hold control bytes; written
// raw they would move the cursor or drive the terminal, so they are shown as "?" instead.

#include <string>
#include <string_view>

namespace dirka {

/// The text with every byte below 32 and the byte 127 replaced by "?".
inline std::string visibleText(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 32 || code == 127) c = '?';
  }
  return result;
}

}  // namespace dirka
