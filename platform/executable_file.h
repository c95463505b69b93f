#pragma once
// Rewriting the settings block inside the program's own executable file.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dirka {

class ExecutableFile {
public:
  virtual ~ExecutableFile() = default;
  /// Replaces the `size` bytes that follow `marker` (which must appear exactly once) in the
  /// executable with the bytes of `block`. Returns 0 on success, otherwise a non-zero error code;
  /// on failure the file is unchanged.
  virtual int writeSettingsBlock(std::string_view marker, const uint8_t* block, size_t size) = 0;
};

}  // namespace dirka
