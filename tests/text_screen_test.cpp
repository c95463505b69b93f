// Direct writes into the screen cells, the geometry found at start-up, the beep and the key read.

#include "screen/text_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "support/pc_fixture.h"

namespace dirka {
namespace {

// Runs the text screen functions against the in-memory PC of the fixture, then reads back cells,
// attributes, cursor and recorded sounds to see what they did. Coordinates count from 1, so the
// upper left cell is (1, 1), while LastRow counts from 0: its 24 means screen row 25. Only
// fillDown and drawBox are given LastRow, as both answer with a Guard. GoogleTest builds a new
// fixture for each test, so nothing carries over between tests, but the cases looped over within
// one test share a screen.
class TextScreenTest : public PcTest {
protected:
  // Every screen operation is checked against the last row of a 25-row screen.
  static constexpr int LastRow = 24;
};

TEST_F(TextScreenTest, DetectVideoTakesTheAdapterFromTheVideoMode) {
  struct Case {
    const char* name;
    uint8_t mode;
    bool colour;
  };
  const Case cases[] = {
      {"monochrome mode 7", 7, false}, {"colour text mode 3", 3, true}, {"colour text mode 0", 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pc.mode = c.mode;
    EXPECT_EQ(detectVideo().colourAdapter, c.colour);
  }
}

TEST_F(TextScreenTest, DetectVideoAcceptsRowsBytesFrom5To76) {
  struct Case {
    uint8_t rowsByte;
    uint8_t lastRow;
  };
  // Both edges are tried from either side: 5 and 76 are kept, while 4 and 77 fall back to 24. The
  // smallest accepted value still leaves a page of 5 - 4 = 1 line, and the fallback gives 24 - 4 =
  // 20.
  const Case cases[] = {{0, 24}, {4, 24}, {5, 5}, {24, 24}, {49, 49}, {76, 76}, {77, 24}, {255, 24}};
  for (const Case& c : cases) {
    SCOPED_TRACE("rows byte " + std::to_string(c.rowsByte));
    pc.rows = c.rowsByte;
    const ScreenFacts facts = detectVideo();
    EXPECT_EQ(facts.lastRow, c.lastRow);
    EXPECT_EQ(facts.pageLength, c.lastRow - 4);
  }
}

TEST_F(TextScreenTest, WriteAtFillsCellsAndMovesTheCursorOnItsOwnRow) {
  // The cursor is parked on another row than the text, so the test can tell that only its column
  // follows the write: it goes to 10 + 3 = 13 but stays on row 7.
  pc.console.moveCursor(1, 7);
  writeAt(10, 3, "abc", 12, 0);
  // The row string is indexed from 0, so index 9 is column 10.
  EXPECT_EQ(row(3).substr(9, 3), "abc");
  for (int x = 10; x <= 12; ++x) EXPECT_EQ(attributeAt(x, 3), 12) << "column " << x;
  EXPECT_EQ(attributeAt(9, 3), 0x07);
  EXPECT_EQ(attributeAt(13, 3), 0x07);
  EXPECT_EQ(pc.console.cursorColumn(), 13);
  EXPECT_EQ(pc.console.cursorRow(), 7);
}

TEST_F(TextScreenTest, WriteAtFormsTheAttributeWithoutMasking) {
  // The attribute is colour + 16 * background, here 2 + 16 * 8 = 130. Cutting the background to
  // three bits would give 2 instead.
  writeAt(1, 1, "x", 2, 8);
  EXPECT_EQ(attributeAt(1, 1), 130);
  // The sum 15 + 272 = 287 does not fit the attribute byte and wraps to 31.
  writeAt(1, 1, "x", 15, 17);
  EXPECT_EQ(attributeAt(1, 1), (15 + 16 * 17) % 256);
}

TEST_F(TextScreenTest, WriteAtCursorRule) {
  struct Case {
    const char* name;
    int x;
    std::string text;
    int cursorColumn;
  };
  // The cursor moves to x + length only if that column is at most 80. 77 + 3 = 80 moves it, 78 + 3
  // = 81 leaves it at column 5, and an empty text gives 33 + 0 = 33.
  const Case cases[] = {
      {"ends in column 79: cursor to 80", 77, "abc", 80},
      {"ends in column 80: cursor stays", 78, "abc", 5},
      {"passes column 80: cursor stays", 79, "abcd", 5},
      {"empty text: cursor to column x", 33, "", 33},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pc.console.moveCursor(5, 9);
    writeAt(c.x, 2, c.text, 12, 0);
    EXPECT_EQ(pc.console.cursorColumn(), c.cursorColumn);
    EXPECT_EQ(pc.console.cursorRow(), 9);
  }
}

TEST_F(TextScreenTest, WriteAtWithAnEmptyTextWritesNothing) {
  writeAt(33, 2, "", 12, 0);
  // Attributes are checked rather than characters because a stray blank written in colour 12 would
  // look like an untouched cell.
  for (int x = 1; x <= 80; ++x) EXPECT_EQ(attributeAt(x, 2), 0x07) << "column " << x;
}

TEST_F(TextScreenTest, WriteAtContinuesAtColumn1OfTheNextRow) {
  writeAt(79, 4, "abcd", 12, 0);
  EXPECT_EQ(characterAt(79, 4), 'a');
  EXPECT_EQ(characterAt(80, 4), 'b');
  EXPECT_EQ(characterAt(1, 5), 'c');
  EXPECT_EQ(characterAt(2, 5), 'd');
  EXPECT_EQ(attributeAt(2, 5), 12);
}

TEST_F(TextScreenTest, CentreTextStartColumns) {
  struct Case {
    int length;
    int start;
  };
  // The start column is (80 - length) / 2 + 1 in whole numbers, so an odd spare column falls to
  // the right: length 21 gives 59 / 2 + 1 = 30, with 29 blanks before the text and 30 after it.
  const Case cases[] = {{24, 29}, {21, 30}, {71, 5}, {80, 1}, {1, 40}, {2, 40}, {3, 39}};
  for (const Case& c : cases) {
    SCOPED_TRACE("length " + std::to_string(c.length));
    // Without clearing, the 80 characters of an earlier case would still surround the single one
    // of the next and spoil both ends.
    pc.console.clearScreen();
    centreText(6, std::string(static_cast<size_t>(c.length), '#'), 12, 0);
    int first = 0;
    int last = 0;
    // Scanning downwards leaves the leftmost match in first; the upward scan below leaves the
    // rightmost in last.
    for (int x = 80; x >= 1; --x) {
      if (characterAt(x, 6) == '#') first = x;
    }
    for (int x = 1; x <= 80; ++x) {
      if (characterAt(x, 6) == '#') last = x;
    }
    EXPECT_EQ(first, c.start);
    EXPECT_EQ(last, c.start + c.length - 1);
  }
}

TEST_F(TextScreenTest, CentreTextOfAnEmptyTextOnlyMovesTheCursorToColumn41) {
  pc.console.moveCursor(3, 12);
  centreText(6, "", 12, 0);
  EXPECT_EQ(row(6), std::string(80, ' '));
  EXPECT_EQ(pc.console.cursorColumn(), 41);
  EXPECT_EQ(pc.console.cursorRow(), 12);
}

TEST_F(TextScreenTest, FillAcrossAndFillDown) {
  // Four cells from column 78 run past the edge: 78, 79 and 80 on row 2, then column 1 of row 3.
  fillAcross(78, 2, 4, 2, 8, 205);
  EXPECT_EQ(characterAt(78, 2), 205);
  EXPECT_EQ(characterAt(80, 2), 205);
  EXPECT_EQ(characterAt(1, 3), 205);
  EXPECT_EQ(characterAt(2, 3), ' ');
  EXPECT_EQ(attributeAt(1, 3), 130);

  EXPECT_EQ(fillDown(7, 10, 3, 12, 0, 186, LastRow), Guard::Passed);
  for (int y = 10; y <= 12; ++y) EXPECT_EQ(characterAt(7, y), 186) << "row " << y;
  EXPECT_EQ(characterAt(7, 9), ' ');
  EXPECT_EQ(characterAt(7, 13), ' ');

  pc.console.grid().clearDamage();
  // A count of 0 draws nothing, and fillDown still passes because its starting cell is on the
  // screen.
  fillAcross(1, 1, 0, 12, 0, 'x');
  EXPECT_EQ(fillDown(1, 1, 0, 12, 0, 'x', LastRow), Guard::Passed);
  EXPECT_EQ(row(1), std::string(80, ' '));
}

// The guard draws nothing and says so; the run that asked ends with code 3 (see
// MenusTest.AMenuThatDidNotSaveEndsTheRunWithItsCode).
TEST_F(TextScreenTest, FillDownGuardStopsAColumnThatBeginsOffTheScreen) {
  struct Case {
    const char* name;
    int x;
    int y;
    Guard guard;
  };
  // A start passes from row 1 up to LastRow, so row 25 is refused although the screen has it.
  const Case cases[] = {
      {"row 0", 5, 0, Guard::OffScreen},
      {"column 0", 0, 5, Guard::OffScreen},
      {"the last screen row", 5, 25, Guard::OffScreen},
      {"below the screen", 5, 26, Guard::OffScreen},
      {"the row above the last", 5, 24, Guard::Passed},
      {"row 1", 5, 1, Guard::Passed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fillDown(c.x, c.y, 1, 12, 0, '*', LastRow), c.guard);
  }
  EXPECT_EQ(characterAt(5, 24), '*');
  EXPECT_EQ(characterAt(5, 25), ' ');
  EXPECT_EQ(characterAt(80, 4), ' ') << "column 0 of row 5 is the end of row 4";
}

TEST_F(TextScreenTest, DrawBoxFrameCellsAndAttribute) {
  pc.console.moveCursor(3, 4);
  EXPECT_EQ(drawBox(44, 15, 66, 19, 2, 8, LastRow), Guard::Passed);
  struct Cell {
    int x;
    int y;
    uint8_t character;
  };
  const Cell corners[] = {{44, 15, 201}, {66, 15, 187}, {44, 19, 200}, {66, 19, 188}};
  for (const Cell& c : corners) {
    EXPECT_EQ(characterAt(c.x, c.y), c.character) << c.x << "," << c.y;
    EXPECT_EQ(attributeAt(c.x, c.y), 130) << c.x << "," << c.y;
  }
  for (int y = 16; y <= 18; ++y) {
    SCOPED_TRACE("row " + std::to_string(y));
    EXPECT_EQ(characterAt(44, y), 186);
    EXPECT_EQ(characterAt(66, y), 186);
    EXPECT_EQ(attributeAt(66, y), 130);
    // Only the frame is drawn; the cells inside keep their old attribute.
    for (int x = 45; x <= 65; ++x) EXPECT_EQ(attributeAt(x, y), 0x07) << "inside " << x;
  }
  for (int x = 45; x <= 65; ++x) {
    EXPECT_EQ(characterAt(x, 15), 205) << x;
    EXPECT_EQ(characterAt(x, 19), 205) << x;
    EXPECT_EQ(attributeAt(x, 19), 130) << x;
  }
  EXPECT_EQ(characterAt(43, 15), ' ');
  EXPECT_EQ(characterAt(67, 19), ' ');
  EXPECT_EQ(characterAt(44, 20), ' ');
  // Unlike writeAt, drawBox leaves the cursor's column alone too.
  EXPECT_EQ(pc.console.cursorColumn(), 3);
  EXPECT_EQ(pc.console.cursorRow(), 4);
}

TEST_F(TextScreenTest, DrawBoxRefusesBadRectanglesSilently) {
  struct Case {
    const char* name;
    int left, top, right, bottom;
  };
  // Each side must span at least 2, and the corners must lie within columns 1 to 80 and rows 1 to
  // LastRow + 1.
  const Case cases[] = {
      {"right - left = 1", 44, 15, 45, 19},
      {"bottom - top = 1", 44, 15, 66, 16},
      {"right = 81", 60, 15, 81, 19},
      {"left = 0", 0, 15, 20, 19},
      {"top = 0", 44, 0, 66, 4},
      {"bottom below the screen", 44, 20, 66, 26},
      {"right left of left", 66, 15, 44, 19},
      {"bottom above top", 44, 19, 66, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A refused box also returns Passed, so a caller cannot tell it from a drawn one; only the
    // blank screen shows the refusal.
    EXPECT_EQ(drawBox(c.left, c.top, c.right, c.bottom, 2, 8, LastRow), Guard::Passed);
    for (int y = 1; y <= 25; ++y) EXPECT_EQ(row(y), std::string(80, ' ')) << "row " << y;
  }
}

TEST_F(TextScreenTest, DrawBoxMayEndOnTheLastScreenRow) {
  // The bottom edge may lie on row 25, one below the last row where fillDown may start.
  EXPECT_EQ(drawBox(1, 22, 80, 25, 2, 8, LastRow), Guard::Passed);
  EXPECT_EQ(characterAt(1, 25), 200);
  EXPECT_EQ(characterAt(80, 25), 188);
  EXPECT_EQ(characterAt(1, 24), 186);
}

TEST_F(TextScreenTest, InvertFieldTogglesBit7AndTwiceRestores) {
  writeAt(10, 5, "ab", 7, 0);
  writeAt(12, 5, "c", 7, 0);
  pc.console.moveCursor(10, 5);
  // The field starts at the cursor, which stays put so that a second call hits the same cells.
  // Flipping bit 7 turns 7 into 135 and back; the "c" in column 12 shows where the field ends.
  invertField(2);
  EXPECT_EQ(attributeAt(10, 5), 135);
  EXPECT_EQ(attributeAt(11, 5), 135);
  EXPECT_EQ(attributeAt(12, 5), 7);
  EXPECT_EQ(characterAt(10, 5), 'a');
  EXPECT_EQ(pc.console.cursorColumn(), 10);
  invertField(2);
  EXPECT_EQ(attributeAt(10, 5), 7);
  EXPECT_EQ(attributeAt(11, 5), 7);
  invertField(0);
  EXPECT_EQ(attributeAt(10, 5), 7);
}

TEST_F(TextScreenTest, InvertFieldStopsAtTheEndOfTheScreen) {
  pc.console.moveCursor(79, 25);
  // Only two of the five cells exist from column 79 of row 25; the rest are dropped, not wrapped
  // round to (1, 1).
  invertField(5);
  EXPECT_EQ(attributeAt(79, 25), 0x87);
  EXPECT_EQ(attributeAt(80, 25), 0x87);
  EXPECT_EQ(attributeAt(1, 1), 0x07);
}

TEST_F(TextScreenTest, ReadKeyCodeReturnsTheSecondCodeAfterA0) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    int code;
  };
  // The leading 0 is swallowed, so Alt+] and Esc both come back as 27 and a caller cannot tell
  // them apart.
  const std::vector<Case> cases = {
      {"0 then 27 (Alt+])", {0, 27}, 27},
      {"Esc", {27}, 27},
      {"Enter", {13}, 13},
      {"space", {32}, 32},
      {"F1", {0, 59}, 59},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int key : c.keys) pc.console.pushKey(key);
    EXPECT_EQ(readKeyCode(), c.code);
    // An empty queue proves that both codes of a pair were taken; a leftover would be read as the
    // next key.
    EXPECT_EQ(pc.console.pendingKeys(), 0u);
  }
}

TEST_F(TextScreenTest, BeepIsA100MsTone440Hz) {
  beep();
  // Comparing the whole list fixes the order and rules out extra events. The tone is switched off
  // before it starts and again after the delay.
  const std::vector<SoundEvent> expected = {{SoundEvent::ToneOff, 0},
                                            {SoundEvent::ToneOn, 440},
                                            {SoundEvent::Delay, 100},
                                            {SoundEvent::ToneOff, 0}};
  EXPECT_EQ(pc.console.sounds, expected);
}

}  // namespace
}  // namespace dirka
