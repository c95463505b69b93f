#include "platform/host/host_console.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/cp437.h"
#include "platform/host/key_decoder.h"
#include "platform/host/terminal_colours.h"
#include "platform/host/terminal_session.h"
#include "platform/host/write_all.h"
#include "platform/key_codes.h"

namespace dirka {

namespace {
// Taller terminals use only their bottom rows: the screen layer knows at most 77.
constexpr int MaximumRows = 77;
// How long the bytes of one key sequence may take to arrive after Esc.
constexpr int EscapeWaitMilliseconds = 50;
// Output collected beyond this is written at once rather than at the next flush.
constexpr size_t PendingLimit = 1 << 16;
}  // namespace

HostConsole::HostConsole(bool colour) : Console(25) {
  if (outputIsTerminal()) {
    startOnTerminal(colour);
    return;
  }
  // Plain output: the damage record tells at the end whether anything was drawn at all.
  grid().clearDamage();
  if (inputIsTerminal()) {
    // Nothing the program shows reaches the user's terminal, so a page prompt or a question
    // could only wait unseen: every key read answers Enter at once.
    inputEnded_ = true;
  }
}

void HostConsole::startOnTerminal(bool colour) {
  const TerminalSize size = terminalSize();
  const int rows = std::min(size.rows, MaximumRows);
  const int top = size.rows - rows + 1;
  std::string restore = "\x1b[0m\x1b[?25h";
  if (top > 1) {
    // Setting a scroll region homes the cursor, so the cursor is saved around it.
    scrollRegion_ =
        "\x1b"
        "7\x1b[" +
        std::to_string(top) + ";" + std::to_string(size.rows) +
        "r\x1b"
        "8";
    restore +=
        "\x1b"
        "7\x1b[r\x1b"
        "8";
  }
  keysFromTerminal_ = inputIsTerminal();
  beginTerminalSession(keysFromTerminal_, restore);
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
  unsigned char byte = 0;
  for (;;) {
    const ssize_t got = ::read(STDIN_FILENO, &byte, 1);
    if (got == 1) break;
    if (got < 0 && errno == EINTR) continue;
    inputEnded_ = true;  // at the end of input every key read answers Enter
    return KeyCode::Enter;
  }
  return byte == '\n' ? KeyCode::Enter : byte;
}

// Appends one byte from the terminal to `typed_`; false at the end of input.
bool HostConsole::readTerminalByte() {
  char byte = 0;
  for (;;) {
    const ssize_t got = ::read(STDIN_FILENO, &byte, 1);
    if (got == 1) {
      typed_ += byte;
      return true;
    }
    if (got < 0 && errno == EINTR) {
      flush();  // redraws when the program was continued after a stop
      continue;
    }
    return false;
  }
}

int HostConsole::readTerminalKey() {
  while (keys_.empty()) {
    if (inputEnded_) return 13;
    if (typed_.empty() && !readTerminalByte()) {
      inputEnded_ = true;
      return 13;
    }
    DecodedKey key = decodeKey(typed_, false);
    while (key.consumed == 0) {
      const bool more = inputReady(EscapeWaitMilliseconds) && readTerminalByte();
      key = decodeKey(typed_, !more);
    }
    typed_.erase(0, key.consumed);
    keys_.insert(keys_.end(), key.codes.begin(), key.codes.end());
  }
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

void HostConsole::writeRowAsText(int row) {
  std::string line;
  size_t keep = 0;
  for (int x = 1; x <= CellGrid::Columns; ++x) {
    const uint8_t code = shownGlyph(grid().cell(x, row));
    line += cp437ToUtf8(code);
    if (code != ' ') keep = line.size();
  }
  line.resize(keep);
  pending_ += line;
  pending_ += '\n';
  if (pending_.size() >= PendingLimit) flush();
}

void HostConsole::renderToPending() { pending_ += renderer_->render(grid(), cursorColumn(), cursorRow()); }

void HostConsole::rowScrollingOff(int row) {
  if (!renderer_) {
    writeRowAsText(row);
    return;
  }
  // The row must be on the terminal before the scroll moves it into the scrollback.
  renderToPending();
  if (pending_.size() >= PendingLimit) writePending();
}

void HostConsole::writeOut(const std::string& bytes) {
  if (outputFailed_) return;
  outputError_ = writeAll(STDOUT_FILENO, bytes);
  outputFailed_ = outputError_ != 0;
}

void HostConsole::writePending() {
  writeOut(pending_);
  pending_.clear();
}

bool HostConsole::readerGone() const { return outputError_ == EPIPE; }

void HostConsole::flush() {
  if (renderer_) {
    if (takeRedrawRequest()) {
      pending_ += scrollRegion_;
      renderer_->invalidate();
    }
    renderToPending();
  }
  if (!pending_.empty()) writePending();
}

int HostConsole::lastUsedRow() const {
  int last = cursorRow() - 1;
  for (int y = rows(); y > last; --y) {
    bool blank = true;
    for (int x = 1; x <= CellGrid::Columns && blank; ++x) {
      const TextCell& cell = grid().cell(x, y);
      blank = renderer_ ? renderer_->looksBlank(cell) : shownGlyph(cell) == ' ';
    }
    if (!blank) last = y;
  }
  return last;
}

void HostConsole::finish() {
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
    for (int y = 1; y <= last; ++y) writeRowAsText(y);
  }
  flush();
}

bool HostConsole::drewOnScreen() const {
  if (grid().pendingScrolls() > 0) return true;
  for (int y = 1; y <= rows(); ++y) {
    if (grid().damage(y).first <= grid().damage(y).last) return true;
  }
  return false;
}

}  // namespace dirka
