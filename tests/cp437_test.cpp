/*
 * Checks the conversions between code page 437 bytes, Unicode code points and UTF-8 in both
 * directions, along with upper-casing on the bytes themselves. Going out, every one of the 256
 * codes has a character, and control codes appear as graphics. Coming back is narrower: a code
 * point without a usable byte gives -1, and in whole strings an underscore takes its place. The
 * tests share no state and can run in any order.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace dirka {
namespace {

// The same character is given both as a code point and as UTF-8, so the two conversions are
// checked independently of each other.
struct Cp437Row {
  const char* name;
  uint8_t code;
  char32_t unicode;
  const char* utf8;
};

TEST(Cp437, CodesShowTheirPcCharacters) {
  const Cp437Row rows[] = {
      {"code 00h is a blank", 0x00, 0x0020, " "},
      {"smiley", 0x01, 0x263A, "\u263A"},
      {"last graphic below blank", 0x1F, 0x25BC, "\u25BC"},
      {"blank", 0x20, 0x0020, " "},
      {"letter", 0x41, 0x0041, "A"},
      {"tilde", 0x7E, 0x007E, "~"},
      {"house", 0x7F, 0x2302, "\u2302"},
      {"C cedilla", 0x80, 0x00C7, "\u00C7"},
      {"e acute", 0x82, 0x00E9, "\u00E9"},
      {"single vertical", 0xB3, 0x2502, "\u2502"},
      {"double vertical", 0xBA, 0x2551, "\u2551"},
      {"double top right", 0xBB, 0x2557, "\u2557"},
      {"double bottom right", 0xBC, 0x255D, "\u255D"},
      {"single up and horizontal", 0xC1, 0x2534, "\u2534"},
      {"single horizontal", 0xC4, 0x2500, "\u2500"},
      {"double bottom left", 0xC8, 0x255A, "\u255A"},
      {"double top left", 0xC9, 0x2554, "\u2554"},
      {"double horizontal", 0xCD, 0x2550, "\u2550"},
      {"full block", 0xDB, 0x2588, "\u2588"},
      {"alpha", 0xE0, 0x03B1, "\u03B1"},
      {"square", 0xFE, 0x25A0, "\u25A0"},
      {"no-break space", 0xFF, 0x00A0, "\u00A0"},
  };
  for (const Cp437Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(cp437ToUnicode(row.code), row.unicode);
    EXPECT_EQ(cp437ToUtf8(row.code), row.utf8);
  }
}

TEST(Cp437, WholeTableReadsAsThePcShowsIt) {
  // Neighbouring literals join into one string in code order, starting with the blank for code 0.
  // The last character is written as an escape because a no-break space looks like an ordinary
  // blank.
  const std::string expected =
      " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼"
      "►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
      " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"
      "⌂"
      "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
      "áíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
      "└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
      "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
  std::string all;
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int code = 0; code < 256; ++code) all += cp437ToUtf8(static_cast<uint8_t>(code));
  EXPECT_EQ(all, expected);
}

// Only the upper half can round-trip in full: code 00h becomes a blank, which returns as 20h, and
// the graphics of 01h and 7Fh are refused. Success here also means that no two upper codes share a
// character.
TEST(Cp437, UpperCodesRoundTrip) {
  for (int code = 128; code < 256; ++code) {
    SCOPED_TRACE(code);
    EXPECT_EQ(unicodeToCp437(cp437ToUnicode(static_cast<uint8_t>(code))), code);
  }
}

TEST(Cp437, ReverseLookUpNeverGivesAControlCode) {
  struct Row {
    const char* name;
    char32_t unicode;
    int code;
  };
  // The C1 row shows that a code point is looked up, not passed through as a byte: 85h is a valid
  // code, but it stands for a different character than U+0085. The last row is one past the
  // highest Unicode code point.
  const Row rows[] = {
      {"blank", 0x20, 0x20},
      {"tilde", 0x7E, 0x7E},
      {"NUL", 0x00, -1},
      {"line feed", 0x0A, -1},
      {"unit separator", 0x1F, -1},
      {"delete", 0x7F, -1},
      {"smiley graphic", 0x263A, -1},
      {"house graphic", 0x2302, -1},
      {"C1 control", 0x85, -1},
      {"e acute", 0x00E9, 0x82},
      {"double top left", 0x2554, 0xC9},
      {"no-break space", 0x00A0, 0xFF},
      {"euro sign", 0x20AC, -1},
      {"beyond Unicode", 0x110000, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(unicodeToCp437(row.unicode), row.code);
  }
}

TEST(Cp437, UpperCaseCoversAsciiAndAccentedPairs) {
  struct Row {
    const char* name;
    uint8_t code;
    uint8_t upper;
  };
  // Accented pairs have no fixed distance as ASCII letters do: 82h goes up to 90h, while 87h goes
  // down to 80h. The brace directly follows "z" and guards the end of the letter range.
  const Row rows[] = {
      {"a", 'a', 'A'},
      {"z", 'z', 'Z'},
      {"capital stays", 'Q', 'Q'},
      {"digit", '7', '7'},
      {"brace", '{', '{'},
      {"e acute", 0x82, 0x90},
      {"u umlaut", 0x81, 0x9A},
      {"c cedilla", 0x87, 0x80},
      {"n tilde", 0xA4, 0xA5},
      {"a grave has no capital", 0x85, 0x85},
      {"box line", 0xC4, 0xC4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(cp437ToUpper(row.code), row.upper);
  }
}

}  // namespace
}  // namespace dirka

namespace dirka {
namespace {

TEST(Utf8ToCp437, ConvertsWhatCodePage437HasAndMarksTheRest) {
  struct Row {
    const char* name;
    std::string utf8;
    std::string cp437;
  };
  // A valid character missing from the page gives one underscore however many bytes it has, while
  // FFh and FEh, which never occur in UTF-8, give one each. That literal is split before "b"
  // because the hex escape would otherwise absorb it as another digit.
  const Row rows[] = {
      {"ASCII stays", "C:\\Work/*.TXT", "C:\\Work/*.TXT"},
      {"e acute and E acute", "caf\xc3\xa9 CAF\xc3\x89", "caf\x82 CAF\x90"},
      {"a box-drawing character", "\xe2\x94\x82", "\xb3"},
      {"a character code page 437 lacks", "\xe2\x82\xac", "_"},
      {"each byte of a malformed sequence",
       "a\xff\xfe"
       "b",
       "a__b"},
      {"a cut-off sequence", "x\xc3", "x_"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(utf8ToCp437(row.utf8), row.cp437);
  }
}

}  // namespace
}  // namespace dirka
