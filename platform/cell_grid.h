#pragma once
// The 80-column text screen as a grid of two-byte cells, with per-row damage ranges so that a
// renderer can send only what changed.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dirka {

struct TextCell {
  uint8_t character = ' ';
  uint8_t attribute = 0x07;
};

class CellGrid {
public:
  static constexpr int Columns = 80;

  explicit CellGrid(int rows = 25);

  int rows() const { return rows_; }
  void resize(int rows);

  /// Cell (x, y), both 1-based; the caller keeps the coordinates on the grid.
  const TextCell& cell(int x, int y) const;
  /// Writes one cell at a linear position counted from (1, 1); positions off the grid are ignored.
  void setLinear(int index, TextCell value);
  void set(int x, int y, TextCell value) { setLinear((y - 1) * Columns + (x - 1), value); }
  void fillRow(int y, TextCell value);
  /// Moves every row up by one; the new bottom row is filled with `blank`.
  void scrollUp(TextCell blank);

  /// Damage: the first and last changed column of a row, or first > last when the row is clean.
  struct Damage {
    int first = Columns + 1;
    int last = 0;
  };
  const Damage& damage(int y) const { return damage_[static_cast<size_t>(y - 1)]; }
  void markAllDamaged();
  void clearDamage();
  /// Number of scrolls since the damage was last cleared; a renderer replays them first.
  int pendingScrolls() const { return pendingScrolls_; }

private:
  void touch(int y, int x);

  int rows_;
  std::vector<TextCell> cells_;
  std::vector<Damage> damage_;
  int pendingScrolls_ = 0;
};

}  // namespace dirka
