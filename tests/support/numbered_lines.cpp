/*
 * Appends whole numbered lines until the size is reached, then trims the overshoot.
 */
#include "support/numbered_lines.h"

#include <cstdio>

namespace dirka {

std::string numberedLines(size_t size) {
  std::string text;
  // The 16 spare bytes hold the last line's overshoot, so appending does not reallocate.
  text.reserve(size + 16);
  char line[32];
  for (unsigned number = 0; text.size() < size; ++number) {
    std::snprintf(line, sizeof line, "line %07u\r\n", number);
    text += line;
  }
  text.resize(size);
  return text;
}

}  // namespace dirka
