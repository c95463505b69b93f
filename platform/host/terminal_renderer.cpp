#include "platform/host/terminal_renderer.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/host/terminal_colours.h"

namespace dirka {

namespace {

constexpr uint8_t PlainLook = 0x07;

// CUF: `columns` to the right on the same row.
std::string forward(int columns) {
  if (columns <= 0) return {};
  return columns == 1 ? "\x1b[C" : "\x1b[" + std::to_string(columns) + "C";
}

// CUP, leaving out what is 1.
std::string position(int column, int row) {
  std::string out = "\x1b[";
  if (row > 1 || column > 1) out += std::to_string(row);
  if (column > 1) out += ";" + std::to_string(column);
  return out + "H";
}

}  // namespace

TerminalRenderer::TerminalRenderer(int top, int width, bool colour)
    : top_(top), width_(std::min(width, CellGrid::Columns)), terminalWidth_(width) {
  for (int a = 0; a < 256; ++a) {
    sgr_[a] = sgrForAttribute(static_cast<uint8_t>(a), colour);
    utf8_[a] = cp437ToUtf8(static_cast<uint8_t>(a));
    look_[a] = static_cast<uint8_t>(a);
    for (int b = 0; b < a; ++b) {
      if (sgr_[b] == sgr_[a]) {
        look_[a] = static_cast<uint8_t>(b);
        break;
      }
    }
  }
}

TerminalRenderer::Shown TerminalRenderer::shownFor(const TextCell& cell) const {
  return Shown{shownGlyph(cell), look_[cell.attribute]};
}

bool TerminalRenderer::looksBlank(const TextCell& cell) const { return shownFor(cell) == blank(); }

// A row above a terminal shorter than the grid is not shown: the cursor waits on the top row.
int TerminalRenderer::terminalRow(int row) const { return std::max(top_ + row - 1, 1); }

void TerminalRenderer::adopt(CellGrid& grid, int firstKnownRow) {
  shown_.clear();
  for (int y = 1; y <= grid.rows(); ++y) {
    for (int x = 1; x <= CellGrid::Columns; ++x) {
      shown_.push_back(y < firstKnownRow ? Shown{0, 0} : shownFor(grid.cell(x, y)));
    }
  }
  grid.clearDamage();
  redrawAll_ = false;
}

bool TerminalRenderer::forgetOtherRows(int rows) {
  const size_t cells = static_cast<size_t>(rows) * CellGrid::Columns;
  if (shown_.size() == cells) return false;
  shown_.assign(cells, Shown{0, 0});
  return true;
}

void TerminalRenderer::invalidate() {
  redrawAll_ = true;
  currentLook_ = -1;
  cursor_ = Cursor{};
}

void TerminalRenderer::place(int top, int width) {
  top_ = top;
  width_ = std::min(width, CellGrid::Columns);
  terminalWidth_ = width;
  invalidate();
}

// The shortest of an absolute move, a move right, backspaces, and a carriage return with line
// feeds and a move right. A line feed is sent only from column 1, since a tty may or may not add a carriage
// return to it; every row below the cursor is in the scroll region, so it never scrolls.
std::string TerminalRenderer::moveBytes(int column, int row) const {
  if (column == cursor_.column && row == cursor_.row && !cursor_.pendingWrap) return {};
  std::string best = position(column, row);
  if (cursor_.column == 0 || row < cursor_.row) return best;
  const auto offer = [&best](std::string candidate) {
    if (candidate.size() < best.size()) best = std::move(candidate);
  };
  if (row == cursor_.row && !cursor_.pendingWrap) {
    if (column > cursor_.column) offer(forward(column - cursor_.column));
    if (column < cursor_.column) offer(std::string(static_cast<size_t>(cursor_.column - column), '\b'));
  }
  const bool atLineStart = cursor_.column == 1 && !cursor_.pendingWrap;
  offer(std::string(atLineStart ? "" : "\r") + std::string(static_cast<size_t>(row - cursor_.row), '\n') +
        forward(column - 1));
  return best;
}

void TerminalRenderer::moveTo(std::string& out, int column, int row) {
  out += moveBytes(column, row);
  cursor_ = Cursor{column, row, false};
}

std::string_view TerminalRenderer::sgrBytes(int from, uint8_t to) const {
  return from == to ? std::string_view{} : std::string_view{sgr_[to]};
}

void TerminalRenderer::useLook(std::string& out, uint8_t look) {
  out += sgrBytes(currentLook_, look);
  currentLook_ = look;
}

void TerminalRenderer::replayScrolls(std::string& out, int scrolls, int rows) {
  // A line feed on the bottom row scrolls the terminal; the new row takes the current background.
  useLook(out, look_[PlainLook]);
  moveTo(out, 1, terminalRow(rows));
  out.append(static_cast<size_t>(scrolls), '\n');  // the cursor stays at column 1 of the bottom row
  const int shifted = std::min(scrolls, rows);
  const size_t moved = static_cast<size_t>(shifted) * CellGrid::Columns;
  std::move(shown_.begin() + static_cast<std::ptrdiff_t>(moved), shown_.end(), shown_.begin());
  std::fill(shown_.end() - static_cast<std::ptrdiff_t>(moved), shown_.end(), blank());
}

void TerminalRenderer::drawRow(std::string& out, const CellGrid& grid, int y) {
  const CellGrid::Damage& damage = grid.damage(y);
  const int first = redrawAll_ ? 1 : damage.first;
  const int last = std::min(redrawAll_ ? CellGrid::Columns : damage.last, width_);
  const int row = terminalRow(y);
  for (int x = first; x <= last; ++x) {
    const Shown want = shownFor(grid.cell(x, y));
    Shown& have = shown_[static_cast<size_t>(y - 1) * CellGrid::Columns + static_cast<size_t>(x - 1)];
    if (!redrawAll_ && have == want) continue;
    moveTo(out, x, row);
    useLook(out, want.look);
    out += utf8_[want.glyph];
    have = want;
    // A character in the terminal's last column leaves the cursor waiting to wrap.
    cursor_.pendingWrap = x == terminalWidth_;
    cursor_.column = cursor_.pendingWrap ? x : x + 1;
  }
}

std::string TerminalRenderer::render(CellGrid& grid, int cursorColumn, int cursorRow) {
  std::string out;
  if (forgetOtherRows(grid.rows())) redrawAll_ = true;
  if (grid.pendingScrolls() > 0 && !redrawAll_) replayScrolls(out, grid.pendingScrolls(), grid.rows());
  for (int y = 1; y <= grid.rows(); ++y) {
    if (visible(y)) {
      drawRow(out, grid, y);
    } else {
      std::fill_n(shown_.begin() + static_cast<std::ptrdiff_t>(y - 1) * CellGrid::Columns, CellGrid::Columns,
                  Shown{0, 0});
    }
  }
  grid.clearDamage();
  redrawAll_ = false;
  moveTo(out, std::clamp(cursorColumn, 1, width_), terminalRow(cursorRow));
  return out;
}

std::string TerminalRenderer::scrollAway(int rows) {
  // The rows above the grid hold the shell's text; of the grid, the rows down to the last that
  // shows anything (a row not known counts as text).
  forgetOtherRows(rows);
  int lastRow = top_ - 1;
  for (int y = 1; y <= rows; ++y) {
    for (int x = 1; x <= CellGrid::Columns; ++x) {
      if (shown_[static_cast<size_t>(y - 1) * CellGrid::Columns + static_cast<size_t>(x - 1)] != blank()) {
        lastRow = top_ + y - 1;
        break;
      }
    }
  }
  std::string out;
  if (lastRow < 1) return out;
  useLook(out, look_[PlainLook]);
  moveTo(out, 1, terminalRow(rows));
  out.append(static_cast<size_t>(lastRow), '\n');
  std::fill(shown_.begin(), shown_.end(), blank());
  return out;
}

std::string TerminalRenderer::leave(int lastRow, int rows) {
  std::string out;
  useLook(out, look_[PlainLook]);  // the reset
  currentLook_ = -1;
  if (lastRow >= rows) {
    moveTo(out, 1, terminalRow(rows));
    out += '\n';
  } else {
    moveTo(out, 1, terminalRow(lastRow + 1));
  }
  cursor_ = Cursor{};
  return out;
}

}  // namespace dirka
