/*
 * Pads text to a width, with at least one space even when it overflows.
 */
#include "listing/output.h"

#include <string>

namespace dirka {

void Output::writePadding(std::string_view text, int width) {
  const int k = width - static_cast<int>(text.size());
  write(std::string(static_cast<size_t>(k >= 1 ? k : 1), ' '));
}

}  // namespace dirka
