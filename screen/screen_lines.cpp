#include "screen/screen_lines.h"

#include <string>

#include "platform/key_codes.h"
#include "platform/platform.h"
#include "screen/text_screen.h"

namespace dirka {

void endScreenLine() { console().writeText("\r\n"); }

void writeScreenLine(std::string_view text) {
  console().writeText(text);
  endScreenLine();
}

void writeScreenRule() { console().writeText(" " + std::string(78, static_cast<char>(196))); }

// Called in column 1 just after a line end. The two line ends make room for the prompt below the
// cursor's row (scrolling on the last rows); afterwards the cursor is back where it stood.
bool pauseForKey(const Colours& colours) {
  Console& c = console();
  endScreenLine();
  endScreenLine();
  c.moveCursor(1, c.cursorRow() - 1);
  centreTitle(c.cursorRow(), " press a key to continue ", colours);
  c.writeText("\b");
  const bool escape = readKeyCode() == KeyCode::Esc;
  c.moveCursor(1, c.cursorRow());
  c.clearToEndOfRow();
  c.moveCursor(1, c.cursorRow() - 2);
  endScreenLine();
  return escape;
}

}  // namespace dirka
