// Random grids drawn over random earlier states of a terminal: carried out by a small terminal
// model, the renderer's bytes always leave the terminal showing exactly the grid's cells, and never
// change what the program does not own (the shell's text on rows it has not drawn, the columns past
// the grid's 80 on a wider terminal). Every geometry the console uses is tried: 80 columns,
// narrower and wider terminals, a grid below the shell's rows, one inside a scroll region of a tall
// terminal, one taller than the terminal; line feeds with and without the tty's carriage return.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/host/terminal/terminal_colours.h"
#include "platform/host/terminal/terminal_renderer.h"
#include "support/readable_escapes.h"
#include "support/terminal_model.h"

namespace dirka {
namespace {

// Attributes of the screen's own colours and a few that test the edges: reverse, bright, blink,
// invisible (foreground equals background), coloured backgrounds.
constexpr std::array<uint8_t, 12> Palette{0x07, 0x07, 0x70, 0x0F, 0x87, 0x11,
                                          0x17, 0x41, 0x4F, 0x08, 0x1E, 0x00};
constexpr std::array<uint8_t, 10> Glyphs{' ', ' ', ' ', 'a', 'Z', '7', 0xC4, 0xB3, 0x00, 0x01};

struct Geometry {
  int width;
  int height;
  int top;
};

class Scenario {
public:
  Scenario(unsigned seed, int rows)
      : random_(seed),
        colour_(chance(2)),
        grid_(rows),
        renderer_(1, 80, colour_),
        terminal_(1, 1, false),
        lineFeedReturns_(chance(2)) {
    for (int a = 0; a < 256; ++a) {
      bool ok = false;
      expected_[static_cast<size_t>(a)] =
          TerminalModel::renditionOf(sgrForAttribute(static_cast<uint8_t>(a), colour_), ok);
    }
  }

  bool chance(int oneIn) { return std::uniform_int_distribution<int>(1, oneIn)(random_) == 1; }
  int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  template <size_t N>
  uint8_t pick(const std::array<uint8_t, N>& from) {
    return from[static_cast<size_t>(between(0, static_cast<int>(N) - 1))];
  }

  Geometry randomGeometry() {
    const int rows = grid_.rows();
    switch (between(1, 6)) {
      case 1:
        return {between(20, 79), rows, 1};
      case 2:
        return {between(81, 120), rows, 1};
      case 3:
        return {80, rows + 2, 3};  // the shell's rows above, no scroll region
      case 4:
        return {between(80, 100), 90, 91 - rows};  // taller than 77 rows: a scroll region
      case 5:
        return {80, rows / 2 + 1, rows / 2 + 2 - rows};  // the grid's bottom rows only
      default:
        return {80, rows, 1};
    }
  }

  // A new terminal of `geometry` full of text the program knows nothing of.
  void newTerminal(const Geometry& geometry) {
    geometry_ = geometry;
    terminal_ = TerminalModel(geometry.width, geometry.height, lineFeedReturns_);
    if (geometry.height > 77) terminal_.setScrollRegion(geometry.top, geometry.height);
    for (int y = 1; y <= geometry.height; ++y) {
      for (int x = 1; x <= geometry.width; ++x) terminal_.cell(x, y) = garbage();
    }
    terminal_.cursorColumn = between(1, geometry.width);
    terminal_.cursorRow = between(1, geometry.height);
    terminal_.pendingWrap = terminal_.cursorColumn == geometry.width && chance(2);
    terminal_.rendition = garbage().rendition;
    shell_ = terminal_;
  }

  ModelCell garbage() {
    const unsigned bits = random_();
    return ModelCell{static_cast<char32_t>('a' + bits % 26),
                     Rendition{static_cast<int>(bits >> 5 & 15) - 1, static_cast<int>(bits >> 9 & 7) - 1,
                               (bits >> 12 & 3) == 0, (bits >> 14 & 7) == 0, (bits >> 17 & 3) == 0}};
  }

  // The start of a run: the rows from `firstKnown` down are blank, the shell's text above.
  void start() {
    newTerminal(randomGeometry());
    const int firstKnown = chance(2) ? 1 : between(1, grid_.rows());
    for (int y = 1; y <= geometry_.height; ++y) {
      if (gridRow(y) < firstKnown) continue;
      for (int x = 1; x <= geometry_.width; ++x) terminal_.cell(x, y) = ModelCell{};
    }
    shell_ = terminal_;
    for (int y = 1; y < firstKnown; ++y) grid_.fillRow(y, TextCell{0, 0x07});
    renderer_.place(geometry_.top, geometry_.width);
    renderer_.adopt(grid_, firstKnown);
    owned_.assign(static_cast<size_t>(grid_.rows()) * CellGrid::Columns, 0);
    std::fill(owned_.begin() + static_cast<std::ptrdiff_t>(firstKnown - 1) * CellGrid::Columns, owned_.end(),
              true);
    redrawing_ = false;
  }

  void scroll() {
    const uint8_t attribute = chance(3) ? pick(Palette) : uint8_t{0x07};
    grid_.scrollUp(TextCell{' ', attribute});
    std::move(owned_.begin() + CellGrid::Columns, owned_.end(), owned_.begin());
  }

  // Carries out the bytes; the shell's text in the scroll region from `regionTop` down scrolls
  // along with the terminal.
  bool feed(const std::string& bytes, int regionTop) {
    const int scrolls = terminal_.scrolls;
    if (!terminal_.feed(bytes)) {
      ADD_FAILURE() << "unknown bytes (" << terminal_.error() << "): " << readableEscapes(bytes);
      return false;
    }
    shell_.scrollUp(regionTop, geometry_.height, terminal_.scrolls - scrolls, ModelCell{});
    return true;
  }

  // Text in runs of one attribute, the way the screen is written, or single cells anywhere.
  void edit() {
    switch (between(1, 8)) {
      case 1:
        scroll();
        break;
      case 2: {
        const int y = between(1, grid_.rows());
        const TextCell blank{' ', chance(2) ? uint8_t{0x07} : pick(Palette)};
        for (int x = 1; x <= CellGrid::Columns; ++x) grid_.set(x, y, blank);
        break;
      }
      case 3:
        grid_.set(between(1, CellGrid::Columns), between(1, grid_.rows()),
                  TextCell{pick(Glyphs), pick(Palette)});
        break;
      default: {
        const int y = between(1, grid_.rows());
        const int x = between(1, CellGrid::Columns);
        const uint8_t attribute = chance(8) ? static_cast<uint8_t>(between(0, 255)) : pick(Palette);
        const int end = std::min(CellGrid::Columns, x + between(0, 30));
        for (int at = x; at <= end; ++at)
          grid_.set(at, y, TextCell{chance(4) ? pick(Glyphs) : uint8_t(between(0x20, 0xFE)), attribute});
      }
    }
  }

  // A stop and continue (the terminal may show anything meanwhile) or a new window size.
  void disturb() {
    if (chance(2)) {
      newTerminal(randomGeometry());
      renderer_.place(geometry_.top, geometry_.width);
    } else {
      newTerminal(geometry_);
      renderer_.invalidate();
    }
    redrawing_ = true;
  }

  // What the grid changed is the program's from now on: on a row the renderer does not know, the
  // cells between two that changed are drawn too.
  std::string render() {
    for (int y = 1; y <= grid_.rows(); ++y) {
      const CellGrid::Damage& damage = grid_.damage(y);
      for (int x = damage.first; x <= damage.last; ++x) {
        owned_[static_cast<size_t>(y - 1) * CellGrid::Columns + static_cast<size_t>(x - 1)] = true;
      }
    }
    const int column = between(1, CellGrid::Columns);
    const int row = between(1, grid_.rows());
    const std::string bytes = renderer_.render(grid_, column, row);
    if (!feed(bytes, geometry_.height > 77 ? geometry_.top : 1)) return bytes;
    if (redrawing_) std::fill(owned_.begin(), owned_.end(), true);
    redrawing_ = false;
    EXPECT_EQ(terminal_.cursorColumn, std::clamp(column, 1, std::min(geometry_.width, CellGrid::Columns)));
    EXPECT_EQ(terminal_.cursorRow, std::max(geometry_.top + row - 1, 1));
    EXPECT_FALSE(terminal_.pendingWrap);
    return bytes;
  }

  // Before a clear, the whole window goes into the scrollback as the console does it.
  void scrollAway() {
    render();
    const bool region = geometry_.height > 77;
    std::string bytes = region ? "\x1b"
                                 "7\x1b[r\x1b"
                                 "8"
                               : "";
    bytes += renderer_.scrollAway(grid_.rows());
    if (region)
      bytes +=
          "\x1b"
          "7\x1b[" +
          std::to_string(geometry_.top) + ";" + std::to_string(geometry_.height) +
          "r\x1b"
          "8";
    // The whole window scrolls; past the grid's columns a terminal may hold what it showed
    // before a redraw, which scrolls along.
    if (!feed(bytes, 1)) return;
    for (int y = 1; y <= geometry_.height; ++y) {
      for (int x = 1; x <= geometry_.width; ++x) {
        if (x <= CellGrid::Columns) shell_.cell(x, y) = ModelCell{};
        ASSERT_EQ(terminal_.cell(x, y), shell_.cell(x, y))
            << "not blank at " << x << "," << y << ": " << readableEscapes(bytes);
      }
    }
    for (int y = 1; y <= grid_.rows(); ++y) grid_.fillRow(y, TextCell{' ', 0x07});
    std::fill(owned_.begin(), owned_.end(), true);
  }

  static std::string describe(const ModelCell& cell) {
    const Rendition& r = cell.rendition;
    return "U+" + std::to_string(static_cast<unsigned>(cell.glyph)) + " (fg " + std::to_string(r.foreground) +
           ", bg " + std::to_string(r.background) + (r.bold ? ", bold" : "") + (r.blink ? ", blink" : "") +
           (r.reverse ? ", reverse" : "") + ")";
  }

  int gridRow(int terminalRow) const { return terminalRow - geometry_.top + 1; }

  // Every cell of the grid's rows: the grid's where the program drew, the shell's elsewhere.
  void check(const std::string& bytes) {
    for (int y = std::max(geometry_.top, 1); y <= geometry_.height; ++y) {
      const int row = gridRow(y);
      for (int x = 1; x <= geometry_.width; ++x) {
        ModelCell want = shell_.cell(x, y);
        if (x <= CellGrid::Columns &&
            owned_[static_cast<size_t>(row - 1) * CellGrid::Columns + static_cast<size_t>(x - 1)]) {
          const TextCell& cell = grid_.cell(x, row);
          want = ModelCell{cp437ToUnicode(shownGlyph(cell)), expected_[cell.attribute]};
        }
        if (terminal_.cell(x, y) == want) continue;
        ADD_FAILURE() << "cell " << x << "," << row << " of the grid shows " << describe(terminal_.cell(x, y))
                      << " for " << describe(want) << " on a " << geometry_.width << "x" << geometry_.height
                      << " terminal (grid at row " << geometry_.top << "): bytes " << readableEscapes(bytes);
        return;
      }
    }
  }

  void run(int rounds) {
    start();
    for (int round = 0; round < rounds && !testing::Test::HasFailure(); ++round) {
      if (chance(10)) disturb();
      if (chance(15)) scrollAway();
      for (int edits = between(0, 12); edits > 0; --edits) edit();
      check(render());
    }
  }

private:
  std::mt19937 random_;
  bool colour_;
  CellGrid grid_;
  TerminalRenderer renderer_;
  TerminalModel terminal_;
  bool lineFeedReturns_;
  Geometry geometry_{80, 25, 1};
  TerminalModel shell_{1, 1, false};
  std::vector<uint8_t> owned_;  // per grid cell: drawn by the program
  bool redrawing_ = false;
  std::array<Rendition, 256> expected_{};
};

TEST(TerminalRendererModel, TheTerminalShowsTheGridAfterEveryFrame) {
  for (unsigned seed = 1; seed <= 200 && !testing::Test::HasFailure(); ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Scenario(seed, seed % 3 == 0 ? 5 : 25).run(10);
  }
}

}  // namespace
}  // namespace dirka
