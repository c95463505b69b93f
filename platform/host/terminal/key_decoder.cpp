#include "platform/host/terminal/key_decoder.h"

#include <algorithm>
#include <cstdint>

#include "platform/cp437.h"
#include "platform/key_codes.h"

namespace dirka {

namespace {

constexpr char Esc = 0x1b;
// No key has a parameter longer than two digits; a longer one (a paste, line noise) is no key, and
// the count stops before the number could overflow.
constexpr int MaximumParameterDigits = 4;
// A control sequence longer than this is given up as no key, so that no input keeps the decoder
// waiting for a final byte.
constexpr size_t MaximumSequenceLength = 32;

// PC scan codes of the keys without a character code.
enum Scan : int {
  Home = 71,
  Up = 72,
  PageUp = 73,
  Left = 75,
  Right = 77,
  End = 79,
  Down = 80,
  PageDown = 81,
  Insert = 82,
  Delete = 83,
  F1 = 59,
  F11 = 133,
  F12 = 134,
  ShiftTab = 15,
};

int functionKey(int number) { return number <= 10 ? F1 + number - 1 : F11 + number - 11; }

// The scan code that Alt gives with a character, or 0.
int altScan(char c) {
  static constexpr std::string_view Rows[] = {"qwertyuiop[]", "asdfghjkl;'`", "\\zxcvbnm,./"};
  static constexpr int RowStarts[] = {16, 30, 43};
  if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (int r = 0; r < 3; ++r) {
    const size_t at = Rows[r].find(c);
    if (at != std::string_view::npos) return RowStarts[r] + static_cast<int>(at);
  }
  if (c >= '1' && c <= '9') return 120 + (c - '1');
  if (c == '0') return 129;
  if (c == '-') return 130;
  if (c == '=') return 131;
  return 0;
}

// The key of a CSI sequence "ESC [ params final"; 0 for none.
int csiKey(std::string_view params, char final) {
  switch (final) {
    case 'A':
      return Up;
    case 'B':
      return Down;
    case 'C':
      return Right;
    case 'D':
      return Left;
    case 'H':
      return Home;
    case 'F':
      return End;
    case 'P':
      return F1;
    case 'Q':
      return F1 + 1;
    case 'R':
      return F1 + 2;
    case 'S':
      return F1 + 3;
    case 'Z':
      return ShiftTab;
    case '~':
      break;
    default:
      return 0;
  }
  int number = 0;
  int digits = 0;
  for (char c : params) {
    if (c == ';') break;
    if (++digits > MaximumParameterDigits) return 0;
    number = number * 10 + (c - '0');
  }
  switch (number) {
    case 1:
    case 7:
      return Home;
    case 2:
      return Insert;
    case 3:
      return Delete;
    case 4:
    case 8:
      return End;
    case 5:
      return PageUp;
    case 6:
      return PageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return functionKey(number - 10);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return functionKey(number - 11);
    case 23:
    case 24:
      return functionKey(number - 12);
    default:
      return 0;
  }
}

DecodedKey scanKey(size_t consumed, int scan) {
  if (scan == 0) return DecodedKey{consumed, {}};
  return DecodedKey{consumed, {0, scan}};
}

DecodedKey decodeEscape(std::string_view bytes, bool final) {
  DecodedKey lone{1, {KeyCode::Esc}};
  if (bytes.size() < 2) return final ? lone : DecodedKey{};
  const char second = bytes[1];
  if (second == 'O') {
    if (bytes.size() < 3) return final ? scanKey(2, altScan('O')) : DecodedKey{};
    return scanKey(3, csiKey({}, bytes[2]));
  }
  if (second != '[') {
    const int scan = altScan(second);
    return scan != 0 ? scanKey(2, scan) : lone;
  }
  // The Linux console sends F1..F5 as ESC [ [ A..E.
  if (bytes.size() >= 3 && bytes[2] == '[') {
    if (bytes.size() < 4) return final ? lone : DecodedKey{};
    const char letter = bytes[3];
    return scanKey(4, letter >= 'A' && letter <= 'E' ? F1 + (letter - 'A') : 0);
  }
  for (size_t i = 2; i < bytes.size(); ++i) {
    const auto c = static_cast<uint8_t>(bytes[i]);
    if (c >= 0x40 && c <= 0x7e) return scanKey(i + 1, csiKey(bytes.substr(2, i - 2), bytes[i]));
    if (c < 0x20 || c > 0x3f) return lone;  // not a sequence after all
    if (i + 1 >= MaximumSequenceLength) return DecodedKey{i + 1, {}};
  }
  return final ? lone : DecodedKey{};
}

// A UTF-8 character typed on the terminal, as its code page 437 code when it has one. The lead byte
// only tells how many bytes to wait for; a malformed sequence gives up its first byte and no key.
DecodedKey decodeTypedUtf8(std::string_view bytes, bool final) {
  const auto lead = static_cast<uint8_t>(bytes[0]);
  const size_t length = lead >= 0xf8 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
  bool continuing = true;
  for (size_t i = 1; i < bytes.size() && i < length; ++i) {
    continuing = continuing && (static_cast<uint8_t>(bytes[i]) & 0xc0) == 0x80;
  }
  if (!final && continuing && bytes.size() < length) return DecodedKey{};
  const DecodedUtf8 decoded = decodeUtf8(bytes);
  if (decoded.length == 0) return DecodedKey{1, {}};
  const int pc = unicodeToCp437(decoded.codePoint);
  if (pc < 0) return DecodedKey{decoded.length, {}};
  return DecodedKey{decoded.length, {pc}};
}

}  // namespace

CursorReply decodeCursorReply(std::string_view bytes) {
  if (bytes.size() < 2 || bytes[0] != Esc || bytes[1] != '[') return CursorReply{};
  int row = 0;
  int digits = 0;
  bool separated = false;
  for (size_t i = 2; i < bytes.size() && i < MaximumSequenceLength; ++i) {
    const char c = bytes[i];
    if (c >= '0' && c <= '9') {
      // Digits past the cap only make the number larger: it is clamped, never overflowed.
      if (!separated && ++digits <= MaximumParameterDigits) row = row * 10 + (c - '0');
      continue;
    }
    if (c == ';' && !separated && digits > 0) {
      separated = true;
      continue;
    }
    if (c == 'R' && separated) {
      return CursorReply{
          i + 1, digits > MaximumParameterDigits ? MaximumCursorRow : std::min(row, MaximumCursorRow)};
    }
    return CursorReply{};
  }
  return CursorReply{};
}

DecodedKey decodeKey(std::string_view bytes, bool final) {
  const auto first = static_cast<uint8_t>(bytes[0]);
  if (first == Esc) return decodeEscape(bytes, final);
  if (first == '\r' || first == '\n') return DecodedKey{1, {KeyCode::Enter}};
  if (first == 0x7f) return DecodedKey{1, {KeyCode::Backspace}};
  if (first >= 0x80) return decodeTypedUtf8(bytes, final);
  if (first == 0) return scanKey(1, 3);  // Ctrl+@, as the PC keyboard gives it
  return DecodedKey{1, {first}};
}

}  // namespace dirka
