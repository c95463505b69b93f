/*
 * Builds the readable text byte by byte; anything but the five escaped control characters, a
 * backslash included, passes through unchanged.
 */
#include "support/readable_escapes.h"

namespace dirka {

std::string readableEscapes(std::string_view bytes) {
  std::string text;
  for (char c : bytes) {
    if (c == '\x1b') {
      text += "\\e";
    } else if (c == '\a') {
      text += "\\a";
    } else if (c == '\n') {
      text += "\\n";
    } else if (c == '\r') {
      text += "\\r";
    } else if (c == '\b') {
      text += "\\b";
    } else {
      text += c;
    }
  }
  return text;
}

}  // namespace dirka
