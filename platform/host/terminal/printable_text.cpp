/*
 * Both functions build a new UTF-8 string in one pass, the first from decoded characters, the
 * second from single code page 437 bytes.
 */
#include "platform/host/terminal/printable_text.h"

#include <cstdint>

#include "platform/cp437.h"

namespace dirka {

std::string printableHostText(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  while (!text.empty()) {
    const DecodedUtf8 decoded = decodeUtf8(text);
    const char32_t c = decoded.codePoint;
    const bool control = c < 0x20 || (c >= 0x7f && c <= 0x9f);
    if (decoded.length == 0 || control) {
      result += '?';
    } else {
      result += text.substr(0, decoded.length);
    }
    // A malformed sequence has length 0, so one byte is dropped to keep the loop moving; U+0085
    // takes two bytes yet gives one "?".
    text.remove_prefix(decoded.length == 0 ? 1 : decoded.length);
  }
  return result;
}

std::string cp437TextAsUtf8(std::string_view bytes) {
  std::string result;
  result.reserve(bytes.size());
  for (const char byte : bytes) {
    if (byte == '\r' || byte == '\n') {
      result += byte;
    } else {
      result += cp437ToUtf8(static_cast<uint8_t>(byte));
    }
  }
  return result;
}

}  // namespace dirka
