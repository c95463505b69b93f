#include "listing/page_fill.h"

#include <algorithm>

namespace dirka {

namespace {

/// The column height of a page holding the remaining entries: one line more than an even share,
/// limited to the page length while pages end with a prompt.
int columnHeight(int remaining, int columns, int pageLength) {
  int height = remaining / columns + 1;
  if (pageLength > 0 && pageLength < height) height = pageLength;
  return std::max(height, 1);
}

PageLines acrossPage(int first, int count, int columns, int pageLength) {
  PageLines lines;
  for (int position = first; position <= count; position += columns) {
    if (pageLength > 0 && static_cast<int>(lines.size()) == pageLength) break;
    std::vector<int>& line = lines.emplace_back();
    for (int k = position; k < position + columns && k <= count; ++k) line.push_back(k);
  }
  return lines;
}

PageLines downPage(int first, int count, int columns, int pageLength, int shortestLastLine) {
  const int height = columnHeight(count - first + 1, columns, pageLength);
  PageLines lines;
  for (int j = 1; j <= height && first + j - 1 <= count; ++j) {
    std::vector<int>& line = lines.emplace_back();
    for (int c = 0; c < columns; ++c) {
      const int position = first + j - 1 + c * height;
      line.push_back(position <= count ? position : 0);
    }
  }
  // The listing stops once every entry is written, so its last line ends after its last entry.
  std::vector<int>& last = lines.back();
  while (static_cast<int>(last.size()) > shortestLastLine && last.back() == 0) last.pop_back();
  return lines;
}

}  // namespace

PageLines pageCells(FillOrder order, int first, int count, int columns, int pageLength,
                    int shortestLastLine) {
  return order == FillOrder::Across ? acrossPage(first, count, columns, pageLength)
                                    : downPage(first, count, columns, pageLength, shortestLastLine);
}

}  // namespace dirka
