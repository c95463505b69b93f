/*
 * Pure arithmetic on 1-based columns; nothing is drawn here.
 */
#include "output/figure_layout.h"

#include <algorithm>

#include "screen/text_screen.h"

namespace dirka {

// With w = 65, 14 characters start at 61 and end at 74.
int rightFigureColumn(int w, int length) { return std::min(w - 3, w + 10 - length); }

int middleColumn(int length, int leftFigureEnd) { return std::max(centredColumn(length), leftFigureEnd + 2); }

bool fitsBefore(int start, int length, int rightFigureStart) {
  return start + length - 1 <= rightFigureStart - 2;
}

}  // namespace dirka
