#include "platform/host/terminal/terminal_renderer.h"

#include <algorithm>
#include <limits>

#include "platform/cp437.h"
#include "platform/host/terminal/terminal_colours.h"

namespace dirka {

namespace {

constexpr uint8_t PlainLook = 0x07;
constexpr std::string_view EraseToEnd = "\x1b[K";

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
    if (a <= CellGrid::Columns) forwardSize_[static_cast<size_t>(a)] = static_cast<int>(forward(a).size());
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
  tailBlank_.assign(static_cast<size_t>(grid.rows()), false);
  for (int y = 1; y <= grid.rows(); ++y) {
    for (int x = 1; x <= CellGrid::Columns; ++x) {
      shown_.push_back(y < firstKnownRow ? Shown{0, 0} : shownFor(grid.cell(x, y)));
    }
    tailBlank_[static_cast<size_t>(y - 1)] = y >= firstKnownRow;
  }
  grid.clearDamage();
  redrawAll_ = false;
}

bool TerminalRenderer::forgetOtherRows(int rows) {
  const size_t cells = static_cast<size_t>(rows) * CellGrid::Columns;
  if (shown_.size() == cells) return false;
  shown_.assign(cells, Shown{0, 0});
  tailBlank_.assign(static_cast<size_t>(rows), false);
  return true;
}

void TerminalRenderer::invalidate() {
  redrawAll_ = true;
  currentLook_ = -1;
  cursor_ = Cursor{};
  std::fill(tailBlank_.begin(), tailBlank_.end(), false);
}

void TerminalRenderer::place(int top, int width) {
  top_ = top;
  width_ = std::min(width, CellGrid::Columns);
  terminalWidth_ = width;
  invalidate();
}

// The shortest of an absolute move, a move right, backspaces, and a carriage return with line feeds
// and a move right. A line feed is sent only from column 1, since a tty may or may not add a
// carriage return to it; every row below the cursor is in the scroll region, so it never scrolls.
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
  std::move(tailBlank_.begin() + shifted, tailBlank_.end(), tailBlank_.begin());
  std::fill(tailBlank_.end() - shifted, tailBlank_.end(), true);
}

// A row of the grid as the search for its cheapest bytes sees it (columns 1-based): the cell to
// show, whether it must be sent (it changed) or may be sent (the terminal shows it already), the
// first changed column from each on, and whether an erase from there shows every cell to the
// terminal's edge as it should be.
struct TerminalRenderer::RowCells {
  std::array<Shown, CellGrid::Columns + 2> want{};
  std::array<bool, CellGrid::Columns + 2> need{};
  std::array<bool, CellGrid::Columns + 2> sendable{};
  std::array<int, CellGrid::Columns + 2> nextNeed{};
  std::array<bool, CellGrid::Columns + 2> erasable{};
  std::array<uint8_t, CellGrid::Columns + 2> slot{};  // the index of want's look in `looks`
  int firstNeed = 0;
  int lastNeed = 0;
  std::array<int, CellGrid::Columns + 1> looks{};  // the SGR in use first, then each look to send
  int lookCount = 1;
};

// How the cursor came to a column with a look: entering the row there, writing the cell before,
// or skipping from `fromColumn`; how the row ends: the last changed cell written, or an erase.
struct TerminalRenderer::Step {
  enum Kind : uint8_t { Enter, Write, Skip, Done, Erase };
  int cost = std::numeric_limits<int>::max();
  int16_t fromColumn = 0;
  uint8_t fromLook = 0;  // an index in RowCells::looks
  Kind kind = Enter;
};

struct TerminalRenderer::Passed {
  int column;
  Step how;
};

// The cells from `first` to `last` may have changed.
TerminalRenderer::RowCells TerminalRenderer::rowCells(const CellGrid& grid, int y, int first,
                                                      int last) const {
  const Shown* have = &shown_[static_cast<size_t>(y - 1) * CellGrid::Columns];
  RowCells row;
  row.looks[0] = currentLook_;
  std::array<int, 256> slotOf{};  // 0: not among the looks yet (the SGR in use is found first)
  for (int x = 1; x <= width_; ++x) {
    const Shown want = shownFor(grid.cell(x, y));
    const bool same = have[x - 1] == want;
    row.want[x] = want;
    row.need[x] = x >= first && x <= last && (redrawAll_ || !same);
    row.sendable[x] = row.need[x] || same;
    if (row.need[x]) {
      if (row.firstNeed == 0) row.firstNeed = x;
      row.lastNeed = x;
    }
    if (!row.sendable[x]) continue;
    if (want.look == currentLook_) continue;  // slot 0
    if (slotOf[want.look] == 0) {
      slotOf[want.look] = row.lookCount;
      row.looks[static_cast<size_t>(row.lookCount++)] = want.look;
    }
    row.slot[x] = static_cast<uint8_t>(slotOf[want.look]);
  }
  // The columns past the grid's must be blank already: an erase reaches them too.
  row.erasable[width_ + 1] = terminalWidth_ <= CellGrid::Columns || tailBlank_[static_cast<size_t>(y - 1)];
  for (int x = width_; x >= 1; --x) {
    row.nextNeed[x] = row.need[x] ? x : row.nextNeed[x + 1];
    row.erasable[x] =
        row.erasable[x + 1] && row.want[x] == blank() && (row.need[x] || have[x - 1] == blank());
  }
  return row;
}

// The cheapest way through a row, as the steps from its end back to its entry: a search over the
// states (column, SGR in use). At each column the cursor writes the cell (a changed one, or an
// unchanged one again, with the SGR its look needs), skips unchanged cells with a move right to
// the next changed one, or erases to the end of the line. The row is entered at its first
// changed column, or further left where the cursor is or at column 1 when writing from there
// costs less.
std::vector<TerminalRenderer::Passed> TerminalRenderer::cheapestPath(const RowCells& row,
                                                                     int onTerminal) const {
  const auto looks = static_cast<size_t>(row.lookCount);
  std::vector<Step> states(static_cast<size_t>(row.lastNeed + 2) * looks);
  const auto at = [&states, looks](int column, int look) -> Step& {
    return states[static_cast<size_t>(column) * looks + static_cast<size_t>(look)];
  };
  const auto offer = [](Step& target, int cost, int fromColumn, int fromLook, Step::Kind kind) {
    if (cost < target.cost) {
      target = Step{cost, static_cast<int16_t>(fromColumn), static_cast<uint8_t>(fromLook), kind};
    }
  };
  const int cursorHere = cursor_.row == onTerminal && !cursor_.pendingWrap ? cursor_.column : 0;
  for (const int x : {1, cursorHere, row.firstNeed}) {
    if (x >= 1 && x <= row.firstNeed) {
      offer(at(x, 0), static_cast<int>(moveBytes(x, onTerminal).size()), 0, 0, Step::Enter);
    }
  }
  Step end;
  for (int x = 1; x <= row.lastNeed + 1; ++x) {
    for (int l = 0; l < row.lookCount; ++l) {
      const int cost = at(x, l).cost;
      if (cost == std::numeric_limits<int>::max()) continue;
      if (x > row.lastNeed) {
        offer(end, cost, x, l, Step::Done);
        continue;
      }
      if (row.sendable[x]) {
        const Shown& want = row.want[x];
        const size_t sent = sgrBytes(row.looks[l], want.look).size() + utf8_[want.glyph].size();
        offer(at(x + 1, row.slot[x]), cost + static_cast<int>(sent), x, l, Step::Write);
      }
      if (!row.need[x]) {
        const int to = row.nextNeed[x];
        offer(at(to, l), cost + forwardSize_[static_cast<size_t>(to - x)], x, l, Step::Skip);
      }
      if (row.erasable[x]) {
        const size_t sent = sgrBytes(row.looks[l], look_[PlainLook]).size() + EraseToEnd.size();
        offer(end, cost + static_cast<int>(sent), x, l, Step::Erase);
      }
    }
  }
  std::vector<Passed> path{Passed{end.fromColumn, end}};
  for (int x = end.fromColumn, l = end.fromLook; path.back().how.kind != Step::Enter;) {
    const Step& how = at(x, l);
    path.push_back(Passed{x, how});
    x = how.fromColumn;
    l = how.fromLook;
  }
  return path;
}

// Sends the changed cells of grid row `y` in the fewest bytes.
void TerminalRenderer::drawRow(std::string& out, const CellGrid& grid, int y) {
  const CellGrid::Damage& damage = grid.damage(y);
  const int first = redrawAll_ ? 1 : damage.first;
  const int last = std::min(redrawAll_ ? CellGrid::Columns : damage.last, width_);
  if (first > last) return;
  const RowCells row = rowCells(grid, y, first, last);
  if (row.firstNeed == 0) return;
  const int onTerminal = terminalRow(y);
  Shown* have = &shown_[static_cast<size_t>(y - 1) * CellGrid::Columns];
  const std::vector<Passed> path = cheapestPath(row, onTerminal);
  for (auto passed = path.rbegin(); passed != path.rend(); ++passed) {
    const int x = passed->column;
    switch (passed->how.kind) {
      case Step::Enter:
        moveTo(out, x, onTerminal);
        break;
      case Step::Skip:
        out += forward(x - passed->how.fromColumn);
        cursor_.column = x;
        break;
      case Step::Write:
        useLook(out, row.want[x - 1].look);
        out += utf8_[row.want[x - 1].glyph];
        have[x - 2] = row.want[x - 1];
        // A character in the terminal's last column leaves the cursor waiting to wrap.
        cursor_.pendingWrap = x - 1 == terminalWidth_;
        cursor_.column = cursor_.pendingWrap ? x - 1 : x;
        break;
      case Step::Erase:
        useLook(out, look_[PlainLook]);
        out += EraseToEnd;
        std::fill(have + x - 1, have + width_, blank());
        tailBlank_[static_cast<size_t>(y - 1)] = true;
        break;
      case Step::Done:
        break;
    }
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
  tailBlank_.assign(static_cast<size_t>(rows), true);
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
