#pragma once
// Long texts for the tests of files that grow past what is held in memory: numbered lines, so that
// a byte out of place shows, and a cut that can fall anywhere in a line.

#include <cstddef>
#include <string>

namespace dirka {

/// `size` bytes of CR LF lines "line 0000000", "line 0000001", ..., the last one cut short.
std::string numberedLines(size_t size);

}  // namespace dirka
