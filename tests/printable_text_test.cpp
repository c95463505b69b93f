/*
 * Checks two text conversions: printableHostText puts question marks in place of control
 * characters and broken bytes, and cp437TextAsUtf8 turns code page 437 bytes into UTF-8.
 */
#include "platform/host/terminal/printable_text.h"

#include <gtest/gtest.h>

#include <string>

namespace dirka {
namespace {

TEST(PrintableHostText, ShowsEveryControlCharacterAndBrokenByteAsAQuestionMark) {
  struct Case {
    const char* name;
    std::string text;
    std::string shown;
  };
  // The NUL case gives its length, 8, or the string would end at the NUL. Split literals keep a
  // hex escape from taking in the next character. A whole C1 sequence becomes one mark, a cut one
  // a mark for each byte.
  const Case cases[] = {
      {"plain text", "lp: no printer", "lp: no printer"},
      {"an escape sequence", "\x1b[31mred\x1b[0m", "?[31mred?[0m"},
      {"a title with a bell", "\x1b]0;owned\a", "?]0;owned?"},
      {"carriage return, tab, NUL and DEL", std::string("a\rb\tc\0d\x7f", 8), "a?b?c?d?"},
      {"a C1 control in UTF-8",
       "x\xc2\x9b"
       "2J",
       "x?2J"},
      {"accented letters stay", "caf\xc3\xa9 \xe2\x80\x94 ok", "caf\xc3\xa9 \xe2\x80\x94 ok"},
      {"a stray continuation byte",
       "a\x9b"
       "b",
       "a?b"},
      {"a cut sequence", "a\xe2\x80", "a??"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(printableHostText(c.text), c.shown);
  }
}

TEST(Cp437TextAsUtf8, ConvertsEveryCodeButTheLineEnds) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string utf8;
  };
  // CR and LF pass through, while 0x1B becomes a left arrow.
  const Case cases[] = {
      {"ASCII and CR LF", " Directory of\r\n", " Directory of\r\n"},
      {"accented capital", "CAF\x90.TXT", "CAF\xc3\x89.TXT"},
      {"box line", "\xc4\xc4", "\xe2\x94\x80\xe2\x94\x80"},
      {"a control code becomes its graphic form", "\x1b", "\xe2\x86\x90"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cp437TextAsUtf8(c.bytes), c.utf8);
  }
}

}  // namespace
}  // namespace dirka
