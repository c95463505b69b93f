#pragma once
// Text from the host (a file name, another program's message) on its way to the user's terminal
// through standard error: written raw, a control character in it would drive the terminal.

#include <string>
#include <string_view>

namespace dirka {

/// The UTF-8 text with every control character (C0, DEL and C1) and every byte of a malformed
/// sequence shown as "?"; all other characters as they are.
std::string printableHostText(std::string_view text);

/// Code page 437 bytes as UTF-8 for a terminal: each code as its Unicode character, except the
/// carriage return and line feed that end the lines, which stay as they are.
std::string cp437TextAsUtf8(std::string_view bytes);

}  // namespace dirka
