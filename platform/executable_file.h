#pragma once
// Rewriting the settings block inside the program's own executable file.

#include <cstddef>
#include <cstdint>

namespace dirka {

class ExecutableFile {
public:
  virtual ~ExecutableFile() = default;
  /// Replaces the settings block stored in the executable with `size` bytes from `block`.
  /// Returns 0 on success, otherwise a non-zero error code; on failure the file is unchanged.
  virtual int writeSettingsBlock(const uint8_t* block, size_t size) = 0;
};

}  // namespace dirka
