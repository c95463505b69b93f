/*
 * Checks the prompts that ask for a setting on the screen. readAnswer turns one key press into an
 * answer, or '!' when it is refused; promptYesNo and promptNumber show the old value blinking,
 * take answers, return the new value and repaint the field in light red. Keys are queued before
 * the call, and the console adds a picture of the screen to seen at each key read, so a test can
 * look at the display both while the prompt waited and after it returned. The prompts return
 * values; storing them in the settings block is left to the caller.
 */
#include "screen/prompts.h"

#include <string>
#include <vector>

#include "core/settings.h"
#include "support/pc_fixture.h"
#include "support/watching_console.h"

namespace dirka {
namespace {

constexpr uint8_t LightRed = 12;
constexpr uint8_t Plain = 0x07;
// Plain with the top bit of the attribute set: 0x07 + 0x80 = 0x87.
constexpr uint8_t Blinking = 0x87;

const char* const OneLineQuestion = " UPPER Case File NAMES   [Y/N]  ?   ";  // 36 characters
// The second line holds 16 characters after the line break, which puts the answer field in column
// 17.
const char* const TwoLineQuestion =
    " Display   .......... (1  2  3  or  5)   (4 = AUTO)   (6 = Summary only)\r\n Your choice ?  ";

class PromptsTest : public PcTest {
protected:
  void SetUp() override {
    PcTest::SetUp();
    keys.installWith(pc);
  }

  // Reads the settings in their byte form, so that a test can check where a field lies and not
  // just its value.
  uint8_t byteAt(size_t offset) const { return settingsBytes(run.settingsBlock)[offset]; }
  // Columns count from 1, so cells(1, 36, 2) is the first 36 characters of row 2.
  std::string cells(int fromColumn, int count, int y) const {
    std::string text;
    for (int x = fromColumn; x < fromColumn + count; ++x) {
      text += static_cast<char>(keys.grid().cell(x, y).character);
    }
    return text;
  }
  void expectAttributes(int fromColumn, int count, int y, uint8_t attribute) const {
    for (int x = fromColumn; x < fromColumn + count; ++x) {
      EXPECT_EQ(keys.grid().cell(x, y).attribute, attribute) << "column " << x << " row " << y;
    }
  }

  WatchingConsole keys{25};
};

struct AnswerCase {
  const char* name;
  // Chooses the accepted keys: 10 takes Y or N, 7 to 9 take the digits from 0 up to the bound, and
  // 6 takes 1 to 6.
  int bound;
  // An extended key arrives as two codes, 0 and then a second one. For Alt+N that is 49, the code
  // of the digit 1, so it counts as a typed 1.
  std::vector<int> codes;
  char expected;
};

TEST_F(PromptsTest, ReadAnswerAcceptsOnlyTheBoundsAnswers) {
  const AnswerCase cases[] = {
      {"y is yes", 10, {'y'}, 'Y'},
      {"N is no", 10, {'N'}, 'N'},
      {"Enter refused for yes/no", 10, {13}, '!'},
      {"space refused for yes/no", 10, {' '}, '!'},
      {"Esc refused for yes/no", 10, {27}, '!'},
      {"digit refused for yes/no", 10, {'1'}, '!'},
      {"9 accepted at bound 9", 9, {'9'}, '9'},
      {"0 accepted at bound 9", 9, {'0'}, '0'},
      {"letter refused at bound 9", 9, {'a'}, '!'},
      {"Enter refused at bound 9", 9, {13}, '!'},
      {"0 refused at bound 6", 6, {'0'}, '!'},
      {"1 accepted at bound 6", 6, {'1'}, '1'},
      {"6 accepted at bound 6", 6, {'6'}, '6'},
      {"7 refused at bound 6", 6, {'7'}, '!'},
      {"0 accepted at bound 7", 7, {'0'}, '0'},
      {"8 refused at bound 7", 7, {'8'}, '!'},
      {"8 accepted at bound 8", 8, {'8'}, '8'},
      {"slash just below the digits refused", 9, {'/'}, '!'},
      {"F1 refused for yes/no", 10, {0, 59}, '!'},
      {"F1 refused at bound 9", 9, {0, 59}, '!'},
      {"Alt+N second code is the digit 1", 1, {0, 49}, '1'},
      {"Alt+N at bound 7", 7, {0, 49}, '1'},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (int code : c.codes) keys.pushKey(code);
    EXPECT_EQ(readAnswer(c.bound), c.expected);
    // Both codes of an extended key must be used up, or the second would answer the next case.
    EXPECT_EQ(keys.pendingKeys(), 0u);
  }
}

struct YesNoCase {
  const char* name;
  // Not only 0 or 1: a 7 shows as Y and comes back as 7 when the key is refused.
  uint8_t before;
  const char* key;
  uint8_t after;
  const char* shown;
};

TEST_F(PromptsTest, YesNoStoresTheAnswerAndShowsTheStoredValue) {
  const YesNoCase cases[] = {
      {"Enter keeps yes", 1, "\r", 1, " Y "},
      {"n stores 0 over 5", 5, "n", 0, " N "},
      {"Y stores 1", 0, "Y", 1, " Y "},
      {"a refused key shows the old value", 0, "x", 0, " N "},
      {"a non-zero byte counts as yes", 7, " ", 7, " Y "},
  };
  for (const YesNoCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs an empty screen and an empty seen, as the rows and the number of key reads
    // are checked from a fresh start.
    keys.clearScreen();
    keys.seen.clear();
    keys.pushKeys(c.key);
    const uint8_t after = promptYesNo(c.before, OneLineQuestion);

    // One read even for a refused key: the prompt keeps the old value and does not ask again.
    ASSERT_EQ(keys.seen.size(), 1u);
    const ScreenAtKey& waiting = keys.seen[0];
    EXPECT_EQ(waiting.cursorColumn, 37);
    EXPECT_EQ(waiting.cursorRow, 2);
    EXPECT_EQ(waiting.grid.cell(37, 2).character, c.before != 0 ? 'Y' : 'N');
    EXPECT_EQ(waiting.grid.cell(37, 2).attribute, Blinking);
    EXPECT_EQ(waiting.grid.cell(36, 2).attribute, Plain);

    EXPECT_EQ(after, c.after);
    EXPECT_EQ(cells(1, 36, 2), OneLineQuestion);
    // The repaint starts one column left of the field, over the question's last blank, and ends
    // one column right of it.
    EXPECT_EQ(cells(36, 3, 2), c.shown);
    expectAttributes(36, 3, 2, LightRed);
    EXPECT_EQ(keys.cursorColumn(), 1);
    EXPECT_EQ(keys.cursorRow(), 3);
  }
}

TEST_F(PromptsTest, YesNoEditsOnlyItsTarget) {
  keys.pushKeys("n");
  run.settingsBlock.includeHidden = promptYesNo(run.settingsBlock.includeHidden, OneLineQuestion);
  // The whole block is compared with the defaults, so a change to a neighbouring setting would
  // show.
  std::vector<uint8_t> expected(DefaultSettingsBytes, DefaultSettingsBytes + SettingsBlockSize);
  expected[SettingsOffset::IncludeHidden] = 0;
  const auto bytes = settingsBytes(run.settingsBlock);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), expected);
}

struct NumberCase {
  const char* name;
  int digits;
  int bound;
  int before;
  const char* keys;
  int after;
  const char* shown;  // the four cells from one column left of the field
};

TEST_F(PromptsTest, NumberStoresTheDigitsTyped) {
  // Digits go to the two columns in turn: "371" puts 3 and 7, then 1 over the 3, giving 17. A
  // column not typed keeps its old digit, so 3 over 50 gives 30, but over 5 the second column is
  // blank and 3 stands alone. Enter or a refused key ends the entry.
  const NumberCase cases[] = {
      {"two digits replace 50", 2, 9, 50, "37\r", 37, " 37 "},
      {"a third digit replaces the first", 2, 9, 50, "371\r", 17, " 17 "},
      {"0 then 8 stores 8", 2, 9, 10, "08\r", 8, "  8 "},
      {"0 then 5 stores 5", 2, 9, 50, "05\r", 5, "  5 "},
      {"2 then 5 stores 25", 2, 9, 50, "25\r", 25, " 25 "},
      {"Enter keeps a two-digit value", 2, 9, 50, "\r", 50, " 50 "},
      {"one digit over 50 keeps the second digit", 2, 9, 50, "3\r", 30, " 30 "},
      {"one digit over 5 stands alone", 2, 9, 5, "3 ", 3, "  3 "},
      {"one digit over 0 stands alone", 2, 9, 0, "7x", 7, "  7 "},
      {"four digits alternate columns", 2, 9, 50, "1234\r", 34, " 34 "},
      {"one-digit field stores the digit", 1, 6, 4, "2", 2, "  2 "},
      {"one-digit field refuses 0 at bound 6", 1, 6, 4, "0", 4, "  4 "},
      {"one-digit field keeps on Enter", 1, 6, 4, "\r", 4, "  4 "},
      {"bound 7 stores 0", 1, 7, 4, "0", 0, "  0 "},
      {"bound 8 stores 8", 1, 8, 3, "8", 8, "  8 "},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.name);
    keys.clearScreen();
    keys.pushKeys(c.keys);
    // The bound limits each key, not the number, so with bound 9 a two-digit field can take any
    // value up to 99.
    const int16_t after = promptNumber(static_cast<int16_t>(c.before), " Input  WASTE  Warning Threshold %  ",
                                       c.digits, 37, c.bound);
    EXPECT_EQ(after, c.after);
    EXPECT_EQ(cells(36, 4, 2), c.shown);
    expectAttributes(36, 4, 2, LightRed);
    EXPECT_EQ(keys.cursorRow(), 3);
    EXPECT_EQ(keys.pendingKeys(), 0u);
  }
}

TEST_F(PromptsTest, NumberBlinksTheFieldFromTheFirstDigit) {
  struct Case {
    const char* name;
    int value;
    const char* field;
  } cases[] = {{"one digit and the blank after it", 8, "8 "}, {"two digits", 12, "12"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    keys.clearScreen();
    keys.seen.clear();
    // No key is queued, so the one picture in seen shows the field before anything is typed.
    promptNumber(static_cast<int16_t>(c.value), " Input  FREE   Warning Threshold %  ", 2, 37, 9);
    ASSERT_EQ(keys.seen.size(), 1u);
    const ScreenAtKey& waiting = keys.seen[0];
    EXPECT_EQ(waiting.cursorColumn, 37);
    EXPECT_EQ(waiting.cursorRow, 2);
    EXPECT_EQ(std::string({static_cast<char>(waiting.grid.cell(37, 2).character),
                           static_cast<char>(waiting.grid.cell(38, 2).character)}),
              c.field);
    // The blinking covers the width of the field, both columns even for 8, and leaves its
    // neighbours plain.
    EXPECT_EQ(waiting.grid.cell(36, 2).attribute, Plain);
    EXPECT_EQ(waiting.grid.cell(37, 2).attribute, Blinking);
    EXPECT_EQ(waiting.grid.cell(38, 2).attribute, Blinking);
    EXPECT_EQ(waiting.grid.cell(39, 2).attribute, Plain);
  }
}

TEST_F(PromptsTest, TypedDigitsAlternateBetweenTheTwoColumns) {
  keys.pushKeys("37\r");
  promptNumber(run.settingsBlock.wasteThreshold, " Input  WASTE  Warning Threshold %  ", 2, 37, 9);
  // The pictures are taken before the 3, after the 3 and after the 7.
  ASSERT_EQ(keys.seen.size(), 3u);
  // After the 3: written in the console's colour over the first column, cursor on the second.
  EXPECT_EQ(keys.seen[1].grid.cell(37, 2).character, '3');
  EXPECT_EQ(keys.seen[1].grid.cell(37, 2).attribute, Plain);
  EXPECT_EQ(keys.seen[1].grid.cell(38, 2).attribute, Blinking);
  EXPECT_EQ(keys.seen[1].cursorColumn, 38);
  // After the 7: both columns typed, cursor back on the first.
  EXPECT_EQ(keys.seen[2].grid.cell(38, 2).character, '7');
  EXPECT_EQ(keys.seen[2].grid.cell(38, 2).attribute, Plain);
  EXPECT_EQ(keys.seen[2].cursorColumn, 37);
  EXPECT_EQ(keys.cursorColumn(), 1);
}

TEST_F(PromptsTest, TwoLineQuestionHasItsFieldInColumn17OfTheSecondLine) {
  keys.pushKeys("2");
  const int16_t after = promptNumber(run.settingsBlock.displayFormat, TwoLineQuestion, 1, 17, 6);
  ASSERT_EQ(keys.seen.size(), 1u);
  EXPECT_EQ(keys.seen[0].cursorColumn, 17);
  EXPECT_EQ(keys.seen[0].cursorRow, 3);
  EXPECT_EQ(keys.seen[0].grid.cell(17, 3).character, '4');
  EXPECT_EQ(keys.seen[0].grid.cell(17, 3).attribute, Blinking);
  EXPECT_EQ(keys.seen[0].grid.cell(18, 3).attribute, Plain);
  EXPECT_EQ(after, 2);
  EXPECT_EQ(cells(16, 4, 3), "  2 ");
  expectAttributes(16, 4, 3, LightRed);
  EXPECT_EQ(keys.cursorRow(), 4);
}

TEST_F(PromptsTest, SixteenBitFieldIsWrittenLittleEndianWithAZeroHighByte) {
  keys.pushKeys("3");
  run.settingsBlock.directoryColourOffset =
      promptNumber(run.settingsBlock.directoryColourOffset, " Directory Color Offset  [0..8] ?   ", 1, 37, 8);
  // The value fills bytes 17 and 18, low byte first, so 3 is stored as 3, 0. Bytes 16 and 19 must
  // keep their defaults, which shows that the write stays within the field.
  EXPECT_EQ(byteAt(17), 3);
  EXPECT_EQ(byteAt(18), 0);
  EXPECT_EQ(byteAt(16), DefaultSettingsBytes[16]);
  EXPECT_EQ(byteAt(19), DefaultSettingsBytes[19]);
}

}  // namespace
}  // namespace dirka
