/*
 * Stores the screen row by row in one vector, with a range of changed columns kept for each row.
 * Single-cell writes and row fills meet in setLinear, which drops writes that change nothing,
 * while a scroll shifts cells and ranges together and is counted.
 */
#include "platform/cell_grid.h"

#include <algorithm>

namespace dirka {

CellGrid::CellGrid(int rows) : rows_(0) { resize(rows); }

void CellGrid::resize(int rows) {
  rows_ = rows;
  cells_.assign(static_cast<size_t>(rows) * Columns, TextCell{});
  damage_.assign(static_cast<size_t>(rows), Damage{});
  markAllDamaged();
}

const TextCell& CellGrid::cell(int x, int y) const {
  return cells_[static_cast<size_t>(y - 1) * Columns + static_cast<size_t>(x - 1)];
}

void CellGrid::touch(int y, int x) {
  Damage& d = damage_[static_cast<size_t>(y - 1)];
  d.first = std::min(d.first, x);
  d.last = std::max(d.last, x);
}

void CellGrid::setLinear(int index, TextCell value) {
  if (index < 0 || index >= rows_ * Columns) return;
  TextCell& target = cells_[static_cast<size_t>(index)];
  // An identical cell leaves the row's damage as it was, so redrawing the same text costs a
  // renderer nothing.
  if (target.character == value.character && target.attribute == value.attribute) return;
  target = value;
  // Index 80 becomes row 2, column 1.
  touch(index / Columns + 1, index % Columns + 1);
}

void CellGrid::fillRow(int y, TextCell value) {
  for (int x = 1; x <= Columns; ++x) set(x, y, value);
}

void CellGrid::scrollUp(TextCell blank) {
  std::move(cells_.begin() + Columns, cells_.end(), cells_.begin());
  std::fill(cells_.end() - Columns, cells_.end(), blank);
  // Ranges move with their rows, so they describe positions after the scroll.
  std::move(damage_.begin() + 1, damage_.end(), damage_.begin());
  damage_.back() = Damage{1, Columns};
  ++pendingScrolls_;
}

void CellGrid::markAllDamaged() {
  for (Damage& d : damage_) d = Damage{1, Columns};
}

void CellGrid::clearDamage() {
  for (Damage& d : damage_) d = Damage{};
  pendingScrolls_ = 0;
}

}  // namespace dirka
