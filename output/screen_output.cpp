#include "output/screen_output.h"

#include <string>

#include "platform/platform.h"
#include "screen/screen_lines.h"
#include "screen/text_screen.h"

namespace dirka {

namespace {
constexpr char Join = static_cast<char>(193);
}  // namespace

void ScreenOutput::begin() {
  if (facts_.clearScreenFirst) console().clearScreen();
}

// With the notice off the title is still written, in the background colour, so it does not show.
void ScreenOutput::header(const HeaderFacts& facts) {
  const Colours& colours = facts_.colours;
  const uint8_t titleColour = facts.showNotice ? colours.directoryColour ^ 1 : colours.background;
  centreText(console().cursorRow(), " DIRKA-QX  -" + std::string(facts.noticeText), titleColour,
             colours.background);
  endLine();
}

void ScreenOutput::write(std::string_view text) { console().writeText(text); }

void ScreenOutput::writeNamePiece(std::string_view text, bool directory) {
  if (!directory) {
    write(text);
    return;
  }
  Console& c = console();
  writeAt(c.cursorColumn(), c.cursorRow(), text, facts_.colours.directoryColour, facts_.colours.background);
}

void ScreenOutput::writeGap(std::string_view blanks, std::string_view divider) {
  if (dividers()) {
    write(divider);
  } else {
    write(blanks);
  }
}

// After the fifth cell of a line the cursor is in column 80, so the space written there carries it
// to the next line without a line end.
void ScreenOutput::endFiveColumnCell(bool) {
  if (dividers() && console().cursorColumn() < 66) {
    write(std::string(1, Divider));
  } else {
    write(" ");
  }
}

// Nothing is written: the cursor moves on by the cell's width so that the divider after it stays
// in its column.
void ScreenOutput::skipEmptyCell(int width) {
  Console& c = console();
  c.moveCursor(c.cursorColumn() + width, c.cursorRow());
}

bool ScreenOutput::pauseForKey() { return dirka::pauseForKey(facts_.colours); }

void ScreenOutput::writeClosing(DisplayFormat, std::initializer_list<int> joinColumns) {
  writeScreenRule();
  if (dividers()) {
    for (const int column : joinColumns) {
      writeAt(column, console().cursorRow(), std::string(1, Join), facts_.colours.foreground,
              facts_.colours.background);
    }
  }
  endScreenLine();
}

}  // namespace dirka
