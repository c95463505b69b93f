#include "platform/host/host_console.h"

#include <unistd.h>

#include <cerrno>

#include "platform/cp437.h"

namespace dirka {

HostConsole::HostConsole() : Console(25) {}

int HostConsole::readKey() {
  flush();
  if (inputEnded_) return 13;
  unsigned char byte = 0;
  for (;;) {
    const ssize_t got = ::read(STDIN_FILENO, &byte, 1);
    if (got == 1) break;
    if (got < 0 && errno == EINTR) continue;
    inputEnded_ = true;  // at the end of input every key read answers Enter
    return 13;
  }
  return byte == '\n' ? 13 : byte;
}

void HostConsole::toneOn(int) {}

void HostConsole::delay(int) { flush(); }

void HostConsole::writeRowAsText(int row) {
  std::string line;
  size_t keep = 0;
  for (int x = 1; x <= CellGrid::Columns; ++x) {
    const TextCell& cell = grid().cell(x, row);
    const bool invisible = (cell.attribute & 0x0F) == ((cell.attribute >> 4) & 0x07);
    const uint8_t code = invisible ? ' ' : cell.character;
    line += cp437ToUtf8(code);
    if (code != ' ' && code != 0) keep = line.size();
  }
  line.resize(keep);
  pending_ += line;
  pending_ += '\n';
  if (pending_.size() >= 1 << 16) flush();
}

void HostConsole::rowScrollingOff(int row) { writeRowAsText(row); }

void HostConsole::writeOut(const std::string& bytes) {
  size_t done = 0;
  while (!outputFailed_ && done < bytes.size()) {
    const ssize_t put = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (put > 0) {
      done += static_cast<size_t>(put);
    } else if (put < 0 && errno == EINTR) {
      continue;
    } else {
      outputFailed_ = true;
    }
  }
}

void HostConsole::flush() {
  if (pending_.empty()) return;
  writeOut(pending_);
  pending_.clear();
}

void HostConsole::finish() {
  int last = cursorRow() - 1;
  for (int y = rows(); y > last; --y) {
    bool blank = true;
    for (int x = 1; x <= CellGrid::Columns && blank; ++x) blank = grid().cell(x, y).character == ' ';
    if (!blank) last = y;
  }
  for (int y = 1; y <= last; ++y) writeRowAsText(y);
  flush();
}

}  // namespace dirka
