#include "summary/figure_layout.h"

#include <algorithm>

#include "screen/text_screen.h"

namespace dirka {

// Up to 14 characters a figure starts at w - 3 and so ends before the label at w + 11; a wider one
// ends one blank column before the label instead of running under it.
int rightFigureColumn(int w, int length) { return length <= 14 ? w - 3 : w + 10 - length; }

int middleColumn(int length, int leftFigureEnd) { return std::max(centredColumn(length), leftFigureEnd + 2); }

bool fitsBefore(int start, int length, int rightFigureStart) {
  return start + length - 1 <= rightFigureStart - 2;
}

}  // namespace dirka
