/*
 * Converts between code page 437 bytes, Unicode characters and UTF-8, and upper-cases code page
 * 437 text. Two tables built at compile time hold the mapping: one indexed by code, and one
 * derived from it that is sorted by character for the way back. UTF-8 input is decoded one
 * sequence at a time, and each character is then looked up in the sorted table unless it is ASCII.
 * The functions keep no state between calls.
 */
#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace dirka {
namespace {

constexpr std::array<char32_t, 256> Cp437Table = [] {
  constexpr char32_t Low[32] = {0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
                                0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
                                0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
                                0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
  constexpr char32_t High[128] = {
      0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
      0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
      0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
      0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
      0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
      0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
      0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
      0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
      0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
      0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};
  // The four ranges together fill all 256 entries, so a uint8_t index is in range without a check.
  // High starts at code 128: code 82h reads High[2], U+00E9.
  std::array<char32_t, 256> table{};
  for (int code = 0; code < 32; ++code) table[code] = Low[code];
  for (int code = 32; code < 127; ++code) table[code] = static_cast<char32_t>(code);
  table[127] = 0x2302;
  for (int code = 128; code < 256; ++code) table[code] = High[code - 128];
  return table;
}();

// The codes 128..255 ordered by their character, for the reverse look-up.
constexpr std::array<std::pair<char32_t, uint8_t>, 128> HighCodesByCharacter = [] {
  std::array<std::pair<char32_t, uint8_t>, 128> codes{};
  for (int code = 128; code < 256; ++code) {
    codes[code - 128] = {Cp437Table[code], static_cast<uint8_t>(code)};
  }
  // Pairs compare by character first, the order the binary search in unicodeToCp437 depends on.
  std::sort(codes.begin(), codes.end());
  return codes;
}();

}  // namespace

char32_t cp437ToUnicode(uint8_t code) { return Cp437Table[code]; }

std::string cp437ToUtf8(uint8_t code) {
  const char32_t cp = Cp437Table[code];
  std::string bytes;
  if (cp < 0x80) {
    bytes += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // Two-byte form: U+00E9 gives C3 A9. In the three-byte form below, U+2592 gives E2 96 92.
    bytes += static_cast<char>(0xC0 | (cp >> 6));
    bytes += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    // Every character of the code page lies in the Basic Multilingual Plane.
    bytes += static_cast<char>(0xE0 | (cp >> 12));
    bytes += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return bytes;
}

int unicodeToCp437(char32_t codePoint) {
  if (codePoint >= 0x20 && codePoint <= 0x7E) return static_cast<int>(codePoint);
  // Paired with 0, the lowest code, the key sorts before every entry for the same character, so
  // the search lands on that entry if there is one. Otherwise it lands on a larger character or
  // the end, hence both tests below.
  const auto found = std::lower_bound(HighCodesByCharacter.begin(), HighCodesByCharacter.end(),
                                      std::pair<char32_t, uint8_t>{codePoint, 0});
  if (found != HighCodesByCharacter.end() && found->first == codePoint) return found->second;
  return -1;
}

uint8_t cp437ToUpper(uint8_t code) {
  if (code >= 'a' && code <= 'z') return static_cast<uint8_t>(code - 'a' + 'A');
  switch (code) {
    case 0x81:
      return 0x9A;  // u umlaut
    case 0x82:
      return 0x90;  // e acute
    case 0x84:
      return 0x8E;  // a umlaut
    case 0x86:
      return 0x8F;  // a ring
    case 0x87:
      return 0x80;  // c cedilla
    case 0x91:
      return 0x92;  // ae
    case 0x94:
      return 0x99;  // o umlaut
    case 0xA4:
      return 0xA5;  // n tilde
    default:
      return code;
  }
}

std::string upperCasedDos(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(cp437ToUpper(static_cast<uint8_t>(c)));
  return result;
}

DecodedUtf8 decodeUtf8(std::string_view bytes) {
  if (bytes.empty()) return {};
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  const uint8_t lead = byte(0);
  size_t length = 0;
  char32_t cp = 0;
  // The least value that needs this length; a smaller result is an overlong form, as C0 80 would
  // be for 0.
  char32_t smallest = 0;
  if (lead < 0x80) return {lead, 1};
  // Continuation bytes (80h..BFh) and leads from F8h up match none of the three patterns.
  if ((lead & 0xE0) == 0xC0) {
    length = 2, cp = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07, smallest = 0x10000;
  } else {
    return {};
  }
  // Must precede the loop, which reads up to length bytes.
  if (bytes.size() < length) return {};
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {};
    // Each continuation byte adds six bits: E2 96 92 goes 2h, 96h, 2592h.
    cp = (cp << 6) | (byte(i) & 0x3F);
  }
  if (cp < smallest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
  return {cp, length};
}

std::string utf8ToCp437(std::string_view text) {
  std::string result;
  while (!text.empty()) {
    const DecodedUtf8 decoded = decodeUtf8(text);
    // Length 0 is tested first because a failed decode also has codePoint 0, which would pass for
    // a NUL. ASCII bypasses unicodeToCp437, which would turn a tab or line feed into "_".
    const int code = decoded.length == 0        ? -1
                     : decoded.codePoint < 0x80 ? static_cast<int>(decoded.codePoint)
                                                : unicodeToCp437(decoded.codePoint);
    result += code < 0 ? '_' : static_cast<char>(code);
    // A failed decode still drops one byte, so the loop ends and decoding resumes at the next
    // byte: E2 41 becomes "_A".
    text.remove_prefix(decoded.length == 0 ? 1 : decoded.length);
  }
  return result;
}

}  // namespace dirka
