/*
 * Feeds raw terminal bytes to two decoders and compares what they take and what they give.
 * `decodeKey` is checked on keystrokes: plain bytes, escape sequences and UTF-8 characters, whole,
 * cut short or malformed. `decodeCursorReply` is checked on the terminal's answer about the cursor
 * position. Both report how many bytes they used, so a caller can drop those from the front of its
 * buffer and go on with the rest.
 */
#include "platform/host/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dirka {
namespace {

// One input with its expected result. `consumed` and `codes` must be read together: 0 consumed
// means the decoder needs more bytes, while bytes consumed with no codes means the input was
// thrown away without giving a key.
struct KeyRow {
  const char* name;
  std::string bytes;
  // True once the wait for further bytes is over. An unfinished sequence must then be settled:
  // "\x1b[1" takes nothing while false, but when true gives Esc (27) and takes 1 byte, leaving
  // "[1" for later calls.
  bool final;
  size_t consumed;
  std::vector<int> codes;
};

// Keys without a character give two codes, 0 and then the key's code: "\x1b[15~" takes 5 bytes and
// gives {0, 63}. Characters give a single code page 437 code, so the two UTF-8 bytes of "\xc3\xa9"
// give {130}. The last rows bound the parser: of 42 bytes with no final letter, 32 are given up
// even though more could still arrive.
TEST(KeyDecoder, TerminalBytesBecomePcKeyCodes) {
  const KeyRow rows[] = {
      {"letter", "a", false, 1, {97}},
      {"space", " ", false, 1, {32}},
      {"carriage return is Enter", "\r", false, 1, {13}},
      {"line feed is Enter", "\n", false, 1, {13}},
      {"erase is Backspace", "\x7f", false, 1, {8}},
      {"control letter", "\x03", false, 1, {3}},
      {"lone Esc waits for more", "\x1b", false, 0, {}},
      {"lone Esc after the wait", "\x1b", true, 1, {27}},
      {"Esc Esc is Esc first", "\x1b\x1b", false, 1, {27}},
      {"cursor up", "\x1b[A", false, 3, {0, 72}},
      {"cursor down", "\x1b[B", false, 3, {0, 80}},
      {"cursor right", "\x1b[C", false, 3, {0, 77}},
      {"cursor left", "\x1b[D", false, 3, {0, 75}},
      {"application cursor up", "\x1bOA", false, 3, {0, 72}},
      {"home xterm", "\x1b[H", false, 3, {0, 71}},
      {"end xterm", "\x1b[F", false, 3, {0, 79}},
      {"home VT", "\x1b[1~", false, 4, {0, 71}},
      {"insert", "\x1b[2~", false, 4, {0, 82}},
      {"delete", "\x1b[3~", false, 4, {0, 83}},
      {"end VT", "\x1b[4~", false, 4, {0, 79}},
      {"page up", "\x1b[5~", false, 4, {0, 73}},
      {"page down", "\x1b[6~", false, 4, {0, 81}},
      {"F1 xterm", "\x1bOP", false, 3, {0, 59}},
      {"F4 xterm", "\x1bOS", false, 3, {0, 62}},
      {"F1 VT", "\x1b[11~", false, 5, {0, 59}},
      {"F5", "\x1b[15~", false, 5, {0, 63}},
      {"F6", "\x1b[17~", false, 5, {0, 64}},
      {"F10", "\x1b[21~", false, 5, {0, 68}},
      {"F11", "\x1b[23~", false, 5, {0, 133}},
      {"F12", "\x1b[24~", false, 5, {0, 134}},
      {"F1 Linux console", "\x1b[[A", false, 4, {0, 59}},
      {"modified F3 is F3", "\x1b[1;2R", false, 6, {0, 61}},
      {"modified cursor key", "\x1b[1;5C", false, 6, {0, 77}},
      {"sequence still arriving", "\x1b[1", false, 0, {}},
      {"cut sequence after the wait is Esc", "\x1b[1", true, 1, {27}},
      {"unknown sequence is no key", "\x1b[200~", false, 6, {}},
      {"Alt+N", "\x1bn", false, 2, {0, 49}},
      {"Alt+shift N", "\x1bN", false, 2, {0, 49}},
      {"Alt+Q", "\x1bq", false, 2, {0, 16}},
      {"Alt+M", "\x1bm", false, 2, {0, 50}},
      {"Alt+1",
       "\x1b"
       "1",
       false,
       2,
       {0, 120}},
      {"Alt+]", "\x1b]", false, 2, {0, 27}},
      {"Alt+O after the wait", "\x1bO", true, 2, {0, 24}},
      {"Esc then a key without Alt code", "\x1b!", false, 1, {27}},
      {"UTF-8 letter in code page 437", "\xc3\xa9", false, 2, {130}},
      {"UTF-8 letter still arriving", "\xc3", false, 0, {}},
      {"UTF-8 character outside code page 437", "\xe2\x82\xac", false, 3, {}},
      {"overlong form of A gives no key", "\xc1\x81", false, 1, {}},
      {"UTF-16 surrogate gives no key", "\xed\xa0\x80", false, 1, {}},
      {"byte never in UTF-8 gives no key", "\xf8\x88\x80\x80\x80", false, 1, {}},
      {"broken sequence gives up its lead byte",
       "\xc3"
       "A",
       false,
       1,
       {}},
      {"sequence cut short by the wait", "\xe2\x82", true, 1, {}},
      {"only the first key is taken", "ab", false, 1, {97}},
      {"over-long parameter is no key", "\x1b[99999999999~", false, 14, {}},
      {"five digits are too many", "\x1b[00005~", false, 8, {}},
      {"four digits are read", "\x1b[0005~", false, 7, {0, 73}},
      {"a final letter ignores its parameters", "\x1b[99999999999;5C", false, 16, {0, 77}},
      {"sequence without an end is given up", "\x1b[" + std::string(40, '9'), false, 32, {}},
  };
  for (const KeyRow& row : rows) {
    SCOPED_TRACE(row.name);
    const DecodedKey key = decodeKey(row.bytes, row.final);
    EXPECT_EQ(key.consumed, row.consumed);
    EXPECT_EQ(key.codes, row.codes);
  }
}

// A row of 2147483648 is one more than a 32-bit int can hold, so it must come back as
// `MaximumCursorRow` without overflowing on the way. The length still covers the whole reply, 15
// bytes in that case.
TEST(KeyDecoder, CursorReplyRowIsClampedBeforeAnyArithmetic) {
  struct ReplyRow {
    const char* name;
    std::string bytes;
    // 0 says there is no reply at the start of the bytes. The row alone cannot say so, because
    // "\x1b[0;1R" is a real reply with row 0 and length 6.
    size_t length;
    int row;
  };
  const ReplyRow rows[] = {
      {"plain reply", "\x1b[12;1R", 7, 12},
      {"reply before a key", "\x1b[3;80Rx", 7, 3},
      {"row of 2^31", "\x1b[2147483648;1R", 15, MaximumCursorRow},
      {"row of twenty digits", "\x1b[99999999999999999999;1R", 25, MaximumCursorRow},
      {"largest row kept", "\x1b[9999;1R", 9, 9999},
      {"row 0 is given as 0", "\x1b[0;1R", 6, 0},
      {"no column is no reply", "\x1b[12R", 0, 0},
      {"a function key is no reply", "\x1b[15~", 0, 0},
      {"cut reply", "\x1b[12;4", 0, 0},
      {"not a sequence", "12;4R", 0, 0},
  };
  for (const ReplyRow& row : rows) {
    SCOPED_TRACE(row.name);
    const CursorReply reply = decodeCursorReply(row.bytes);
    EXPECT_EQ(reply.length, row.length);
    EXPECT_EQ(reply.row, row.row);
  }
}

}  // namespace
}  // namespace dirka
