#pragma once
// Code page 437, the character set of the PC screen and of DOS names, and its Unicode forms.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dirka {

/// The character the PC shows for a code: the graphic forms of 01h..1Fh and 7Fh (smileys, arrows,
/// the house) rather than control characters; code 00h shows as a blank, U+0020.
char32_t cp437ToUnicode(uint8_t code);

/// The UTF-8 bytes of cp437ToUnicode(code).
std::string cp437ToUtf8(uint8_t code);

/// The code of a Unicode character in code page 437: the ASCII code for U+0020..U+007E, the code
/// 128..255 whose character it is, or -1. The graphic forms of the codes below 20h and of 7Fh
/// give -1, so a control code is never produced from text.
int unicodeToCp437(char32_t codePoint);

/// Upper case as DOS stores names: a..z, and the accented letters whose capital code page 437 also
/// has (for example 82h e acute to 90h E acute). Every other code is unchanged.
uint8_t cp437ToUpper(uint8_t code);

/// The text with cp437ToUpper applied to every byte.
std::string upperCasedDos(std::string_view text);

/// The Unicode character of a well-formed UTF-8 sequence at the start of bytes, with its length;
/// length 0 when the first byte does not begin one (stray, overlong, surrogate or out of range).
struct DecodedUtf8 {
  char32_t codePoint = 0;
  size_t length = 0;
};
DecodedUtf8 decodeUtf8(std::string_view bytes);

/// UTF-8 text in code page 437: ASCII bytes as they are, every other character as its code, or "_"
/// where code page 437 has none (and for each byte of a malformed sequence).
std::string utf8ToCp437(std::string_view text);

}  // namespace dirka
