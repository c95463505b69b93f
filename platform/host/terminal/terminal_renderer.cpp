#include "platform/host/terminal/terminal_renderer.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/host/terminal/terminal_colours.h"

namespace dirka {

namespace {
constexpr uint8_t PlainLook = 0x07;
}  // namespace

TerminalRenderer::TerminalRenderer(int top, int width, bool colour)
    : top_(top), width_(std::min(width, CellGrid::Columns)) {
  for (int a = 0; a < 256; ++a) {
    sgr_[a] = sgrForAttribute(static_cast<uint8_t>(a), colour);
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

bool TerminalRenderer::looksBlank(const TextCell& cell) const {
  return shownFor(cell) == Shown{' ', look_[PlainLook]};
}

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

void TerminalRenderer::invalidate() {
  redrawAll_ = true;
  currentLook_ = -1;
  cursorColumn_ = 0;
}

void TerminalRenderer::place(int top, int width) {
  top_ = top;
  width_ = std::min(width, CellGrid::Columns);
  invalidate();
}

void TerminalRenderer::moveTo(std::string& out, int column, int row) {
  if (column == cursorColumn_ && row == cursorRow_) return;
  // A row above a terminal shorter than the grid is not shown: the cursor waits on the top row.
  out += "\x1b[" + std::to_string(std::max(top_ + row - 1, 1)) + ";" + std::to_string(column) + "H";
  cursorColumn_ = column;
  cursorRow_ = row;
}

void TerminalRenderer::useLook(std::string& out, uint8_t look) {
  if (look == currentLook_) return;
  out += sgr_[look];
  currentLook_ = look;
}

void TerminalRenderer::replayScrolls(std::string& out, int scrolls, int rows) {
  // A line feed on the bottom row scrolls the terminal; the new row takes the current background.
  useLook(out, look_[PlainLook]);
  moveTo(out, 1, rows);
  out.append(static_cast<size_t>(scrolls), '\n');  // the cursor stays at column 1 of the bottom row
  const size_t moved = static_cast<size_t>(std::min(scrolls, rows)) * CellGrid::Columns;
  std::move(shown_.begin() + static_cast<std::ptrdiff_t>(moved), shown_.end(), shown_.begin());
  std::fill(shown_.end() - static_cast<std::ptrdiff_t>(moved), shown_.end(), Shown{' ', look_[PlainLook]});
}

std::string TerminalRenderer::render(CellGrid& grid, int cursorColumn, int cursorRow) {
  std::string out;
  const size_t cells = static_cast<size_t>(grid.rows()) * CellGrid::Columns;
  if (shown_.size() != cells) {
    shown_.assign(cells, Shown{});
    redrawAll_ = true;
  }
  if (grid.pendingScrolls() > 0 && !redrawAll_) replayScrolls(out, grid.pendingScrolls(), grid.rows());
  for (int y = 1; y <= grid.rows(); ++y) {
    if (!visible(y)) {
      std::fill_n(shown_.begin() + static_cast<std::ptrdiff_t>(y - 1) * CellGrid::Columns, CellGrid::Columns,
                  Shown{0, 0});
      continue;
    }
    const CellGrid::Damage& damage = grid.damage(y);
    const int first = redrawAll_ ? 1 : damage.first;
    const int last = std::min(redrawAll_ ? CellGrid::Columns : damage.last, width_);
    for (int x = first; x <= last; ++x) {
      const Shown want = shownFor(grid.cell(x, y));
      Shown& have = shown_[static_cast<size_t>(y - 1) * CellGrid::Columns + static_cast<size_t>(x - 1)];
      if (!redrawAll_ && have == want) continue;
      moveTo(out, x, y);
      useLook(out, want.look);
      out += cp437ToUtf8(want.glyph);
      have = want;
      // After the last column the terminal holds the cursor in a pending wrap: position unknown.
      cursorColumn_ = x < width_ ? x + 1 : 0;
    }
  }
  grid.clearDamage();
  redrawAll_ = false;
  moveTo(out, std::clamp(cursorColumn, 1, width_), cursorRow);
  return out;
}

std::string TerminalRenderer::scrollAway(int rows) {
  // The rows above the grid hold the shell's text; of the grid, the rows down to the last that
  // shows anything (a row not known counts as text).
  const size_t cells = static_cast<size_t>(rows) * CellGrid::Columns;
  if (shown_.size() != cells) shown_.assign(cells, Shown{0, 0});
  int lastRow = top_ - 1;
  for (int y = 1; y <= rows; ++y) {
    for (int x = 1; x <= CellGrid::Columns; ++x) {
      const Shown& have = shown_[static_cast<size_t>(y - 1) * CellGrid::Columns + static_cast<size_t>(x - 1)];
      if (have != Shown{' ', look_[PlainLook]}) {
        lastRow = top_ + y - 1;
        break;
      }
    }
  }
  std::string out;
  if (lastRow < 1) return out;
  useLook(out, look_[PlainLook]);
  moveTo(out, 1, rows);
  out.append(static_cast<size_t>(lastRow), '\n');
  std::fill(shown_.begin(), shown_.end(), Shown{' ', look_[PlainLook]});
  return out;
}

std::string TerminalRenderer::leave(int lastRow, int rows) {
  std::string out = "\x1b[0m";
  currentLook_ = -1;
  if (lastRow >= rows) {
    moveTo(out, 1, rows);
    out += '\n';
  } else {
    moveTo(out, 1, lastRow + 1);
  }
  cursorColumn_ = 0;
  return out;
}

}  // namespace dirka
