#include "platform/host/terminal/host_console.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/cp437.h"
#include "platform/host/files/write_all.h"
#include "platform/host/terminal/key_decoder.h"
#include "platform/host/terminal/terminal_colours.h"
#include "platform/host/terminal/terminal_session.h"
#include "platform/key_codes.h"

namespace dirka {

namespace {
// Taller terminals use only their bottom rows: the screen layer knows at most 77.
constexpr int MaximumRows = 77;
// How long the bytes of one key sequence may take to arrive after Esc.
constexpr int EscapeWaitMilliseconds = 50;
// Output collected beyond this is written at once rather than at the next flush.
constexpr size_t PendingLimit = 1 << 16;
// Setting or resetting a scroll region homes the cursor, so the cursor is saved around it.
constexpr std::string_view WholeScreenRegion =
    "\x1b"
    "7\x1b[r\x1b"
    "8";

// What leaving the drawn screen puts back: colours, the cursor and the whole screen as the
// scroll region (also when a resize set a region the start did not).
std::string leavingDrawnScreen() { return "\x1b[0m\x1b[?25h" + std::string(WholeScreenRegion); }

// Standard error is where failures are told, so its own failure has nowhere to go.
void writeStandardErrorLine(const std::string& line) { (void)writeAll(STDERR_FILENO, line + "\n"); }

// The scroll region that keeps a terminal taller than the grid's rows above it; none otherwise.
std::string scrollRegionFor(int top, int terminalRows) {
  if (terminalRows <= MaximumRows) return {};
  return "\x1b"
         "7\x1b[" +
         std::to_string(top) + ";" + std::to_string(terminalRows) +
         "r\x1b"
         "8";
}
}  // namespace

HostConsole::HostConsole(const TerminalFacts& facts, const ScreenChoice& screen) : Console(25) {
  if (!screen.note.empty()) writeStandardErrorLine(screen.note);
  if (screen.drawn) {
    startOnTerminal(facts, screen.colour);
    return;
  }
  // Plain output: the damage record tells at the end whether anything was drawn at all.
  grid().clearDamage();
  if (!facts.inputIsTerminal) return;
  if (facts.outputIsTerminal) {
    // A terminal without escape sequences still shows what it is sent: keys come from it.
    plainTerminal_ = true;
    keysFromTerminal_ = true;
    beginTerminalSession(true, {});
    return;
  }
  // Nothing the program shows reaches the user's terminal, so a page prompt or a question
  // could only wait unseen: every key read answers Enter at once.
  inputEnded_ = true;
}

void HostConsole::startOnTerminal(const TerminalFacts& facts, bool colour) {
  const TerminalSize& size = facts.size;
  const int rows = std::min(size.rows, MaximumRows);
  const int top = size.rows - rows + 1;
  scrollRegion_ = scrollRegionFor(top, size.rows);
  keysFromTerminal_ = facts.inputIsTerminal;
  beginTerminalSession(keysFromTerminal_, leavingDrawnScreen());
  const int startRow = std::clamp(queryCursorRow(size.rows, typed_) - top + 1, 1, rows);
  writeOut(scrollRegion_);

  grid().resize(rows);
  // The rows above the cursor hold the shell's text: blank light grey to the program, but not
  // known to the renderer, so anything drawn there replaces that text.
  for (int y = 1; y < startRow; ++y) grid().fillRow(y, TextCell{0, 0x07});
  moveCursor(1, startRow);
  renderer_ = std::make_unique<TerminalRenderer>(top, size.columns, colour);
  renderer_->adopt(grid(), startRow);
}

int HostConsole::readKey() {
  flush();
  // Once the reader of the output has gone there is nobody to answer: Esc ends a listing.
  if (readerGone()) return 27;
  if (keysFromTerminal_) return readTerminalKey();
  if (inputEnded_) return 13;
  // Keys from a pipe may keep the program waiting too: a continue or a resize redraws meanwhile.
  while (waitForInput() == InputWait::Woken) flush();
  unsigned char byte = 0;
  for (;;) {
    const ssize_t got = ::read(STDIN_FILENO, &byte, 1);
    if (got == 1) break;
    if (got < 0 && errno == EINTR) continue;
    inputEnded_ = true;  // at the end of input every key read answers Enter
    return KeyCode::Enter;
  }
  inputGaveKeys_ = true;
  return byte == '\n' ? KeyCode::Enter : byte;
}

// Appends one byte from the terminal to `typed_`; false at the end of input. While it waits,
// a continue after a stop or a new window size redraws the screen.
bool HostConsole::readTerminalByte() {
  char byte = 0;
  for (;;) {
    if (waitForInput() == InputWait::Woken) {
      flush();
      continue;
    }
    const ssize_t got = ::read(STDIN_FILENO, &byte, 1);
    if (got == 1) {
      typed_ += byte;
      return true;
    }
    if (got < 0 && errno == EINTR) continue;
    return false;
  }
}

// The next key of `typed_`; a late cursor-position reply at its front is taken out as no key.
DecodedKey HostConsole::decodeTyped(bool final) {
  if (cursorReplyLate()) {
    const CursorReply reply = decodeCursorReply(typed_);
    if (reply.length > 0) {
      cursorReplyArrived();
      return DecodedKey{reply.length, {}};
    }
  }
  return decodeKey(typed_, final);
}

int HostConsole::readTerminalKey() {
  while (keys_.empty()) {
    if (inputEnded_) return 13;
    if (typed_.empty()) {
      showPlainPrompt();
      keyAwaited_ = true;
      const bool got = readTerminalByte();
      keyAwaited_ = false;
      erasePlainPrompt();
      if (!got) {
        inputEnded_ = true;
        return 13;
      }
    }
    DecodedKey key = decodeTyped(false);
    while (key.consumed == 0) {
      const bool more = inputReady(EscapeWaitMilliseconds) && readTerminalByte();
      key = decodeTyped(!more);
    }
    typed_.erase(0, key.consumed);
    keys_.insert(keys_.end(), key.codes.begin(), key.codes.end());
  }
  inputGaveKeys_ = true;
  const int code = keys_.front();
  keys_.pop_front();
  return code;
}

void HostConsole::toneOn(int) {
  if (renderer_) pending_ += '\a';
}

void HostConsole::delay(int milliseconds) {
  flush();
  if (renderer_) sleepMilliseconds(milliseconds);
}

// The row as UTF-8 text without its trailing blanks; `width` is its length in columns.
std::string HostConsole::rowText(int row, int& width) const {
  std::string line;
  size_t keep = 0;
  width = 0;
  for (int x = 1; x <= CellGrid::Columns; ++x) {
    const uint8_t code = shownGlyph(grid().cell(x, row));
    line += cp437ToUtf8(code);
    if (code != ' ') {
      keep = line.size();
      width = x;
    }
  }
  line.resize(keep);
  return line;
}

bool HostConsole::rowBlank(int row) const {
  for (int x = 1; x <= CellGrid::Columns; ++x) {
    const TextCell& cell = grid().cell(x, row);
    if (renderer_ ? !renderer_->looksBlank(cell) : shownGlyph(cell) != ' ') return false;
  }
  return true;
}

void HostConsole::writeRowAsText(int row) {
  int width = 0;
  pending_ += rowText(row, width);
  pending_ += '\n';
  if (pending_.size() >= PendingLimit) flush();
}

// The rows down to the last one with text above the cursor are written on a plain terminal;
// they count as written when they scroll off later.
void HostConsole::writeRowsAboveCursor() {
  int last = 0;
  for (int y = cursorRow() - 1; y >= 1 && last == 0; --y) {
    if (!rowBlank(y)) last = y;
  }
  for (int y = writtenRows_ + 1; y <= last; ++y) writeRowAsText(y);
  writtenRows_ = std::max(writtenRows_, last);
}

// On a plain terminal the user must see what a key answers: the rows above the cursor are
// written and the cursor's row is shown without a line end, to be taken back once the key came.
void HostConsole::showPlainPrompt() {
  if (!plainTerminal_) return;
  writeRowsAboveCursor();
  plainPrompt_ = rowText(cursorRow(), plainPromptWidth_);
  pending_ += plainPrompt_;
  writePending();
}

void HostConsole::erasePlainPrompt() {
  if (!plainTerminal_ || plainPromptWidth_ == 0) return;
  pending_ += '\r' + std::string(static_cast<size_t>(plainPromptWidth_), ' ') + '\r';
  plainPrompt_.clear();
  plainPromptWidth_ = 0;
}

void HostConsole::renderToPending() { pending_ += renderer_->render(grid(), cursorColumn(), cursorRow()); }

void HostConsole::rowScrollingOff(int row) {
  if (!renderer_) {
    if (writtenRows_ > 0) {
      --writtenRows_;  // shown at a key read already
    } else {
      writeRowAsText(row);
    }
    return;
  }
  // The row must be on the terminal before the scroll moves it into the scrollback.
  renderToPending();
  if (pending_.size() >= PendingLimit) writePending();
}

void HostConsole::writeOut(const std::string& bytes) {
  if (outputError_) return;
  outputError_ = writeAll(STDOUT_FILENO, bytes);
}

void HostConsole::writePending() {
  writeOut(pending_);
  pending_.clear();
}

bool HostConsole::readerGone() const { return outputError_ == EPIPE; }

// The grid keeps its rows (the page length of the run); the terminal's new size decides where
// it stands and how much of it shows.
void HostConsole::resizeToTerminal(const TerminalSize& size) {
  const int top = size.rows - rows() + 1;
  scrollRegion_ = scrollRegionFor(top, size.rows);
  pending_ += WholeScreenRegion;
  renderer_->place(top, size.columns);
}

// The first row the program has written; the rows above it still hold the shell's text.
int HostConsole::firstOwnRow() const {
  for (int y = 1; y <= rows(); ++y) {
    for (int x = 1; x <= CellGrid::Columns; ++x) {
      if (grid().cell(x, y).character != 0) return y;
    }
  }
  return rows() + 1;
}

// A window too narrow for the screen would cut every row at its edge: the rest of the run is
// written as plain lines. The rows drawn so far are erased and written again as lines in their
// place, so that what the window shows is complete and nothing on it is there twice; the rows
// that went into the scrollback before stay there as they were drawn.
void HostConsole::switchToPlainLines(const TerminalSize& size) {
  const int first = firstOwnRow();
  pending_ += leavingDrawnScreen();
  // Row by row: a terminal may keep a screen erased from its top left corner in the scrollback.
  const int top = std::max(size.rows - rows() + first, 1);
  for (int row = top; row <= size.rows; ++row) pending_ += "\x1b[" + std::to_string(row) + "H\x1b[2K";
  if (top <= size.rows) pending_ += "\x1b[" + std::to_string(top) + "H";
  writePending();
  dropRestoreBytes();
  writeStandardErrorLine(narrowTerminalNote(size.columns));
  renderer_.reset();
  scrollRegion_.clear();
  plainTerminal_ = true;
  writtenRows_ = first - 1;
  grid().markAllDamaged();  // the end of the run writes the rows still on the screen
  if (keyAwaited_) {
    showPlainPrompt();
  } else {
    writeRowsAboveCursor();
  }
}

// Carries out what signals asked for: a redraw after a continue, a new window size.
void HostConsole::applyRequests() {
  bool redraw = takeRedrawRequest();
  const bool resized = takeResizeRequest();
  if (!renderer_) {
    if (redraw && !plainPrompt_.empty()) pending_ += '\r' + plainPrompt_;
    return;
  }
  if (resized) {
    const TerminalSize size = terminalSize();
    if (!screenFits(size.columns)) {
      switchToPlainLines(size);
      return;
    }
    resizeToTerminal(size);
    redraw = true;
  }
  if (redraw) {
    pending_ += scrollRegion_;
    renderer_->invalidate();
  }
}

void HostConsole::flush() {
  applyRequests();
  if (renderer_) renderToPending();
  if (!pending_.empty()) writePending();
}

// The old contents of the window go into the scrollback rather than being overwritten.
void HostConsole::clearingScreen() {
  applyRequests();
  if (!renderer_) {
    writtenRows_ = 0;  // what was shown stays above; the grid starts afresh as for plain output
    return;
  }
  renderToPending();
  // Only lines scrolled off the whole screen go into the scrollback.
  if (!scrollRegion_.empty()) pending_ += WholeScreenRegion;
  pending_ += renderer_->scrollAway(rows());
  pending_ += scrollRegion_;
}

int HostConsole::lastUsedRow() const {
  int last = cursorRow() - 1;
  for (int y = rows(); y > last; --y) {
    if (!rowBlank(y)) last = y;
  }
  return last;
}

// A late cursor-position reply already read with the keys no longer needs waiting for.
void HostConsole::noteLateCursorReply() {
  if (!cursorReplyLate()) return;
  for (size_t at = typed_.find('\x1b'); at != std::string::npos; at = typed_.find('\x1b', at + 1)) {
    if (decodeCursorReply(std::string_view(typed_).substr(at)).length > 0) {
      cursorReplyArrived();
      return;
    }
  }
}

void HostConsole::finish() {
  noteLateCursorReply();
  applyRequests();
  if (renderer_) {
    renderToPending();
    pending_ += renderer_->leave(lastUsedRow(), rows());
    writePending();
    endTerminalSession();
    renderer_.reset();
    return;
  }
  // A run that drew nothing on the screen (a report sent elsewhere) adds nothing to the output.
  if (drewOnScreen()) {
    const int last = lastUsedRow();
    for (int y = writtenRows_ + 1; y <= last; ++y) writeRowAsText(y);
  }
  flush();
  if (plainTerminal_) endTerminalSession();
}

bool HostConsole::drewOnScreen() const {
  if (writtenRows_ > 0 || grid().pendingScrolls() > 0) return true;
  for (int y = 1; y <= rows(); ++y) {
    if (grid().damage(y).first <= grid().damage(y).last) return true;
  }
  return false;
}

}  // namespace dirka
