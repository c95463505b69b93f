#pragma once
// Rewriting the settings block inside the program's own executable file.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/result.h"

namespace dirka {

class ExecutableFile {
public:
  virtual ~ExecutableFile() = default;
  /// Replaces the `size` bytes that follow `marker` (which must appear exactly once) in the
  /// executable with the bytes of `block`. On failure the file is unchanged: FileNotFound when
  /// there is none, AccessDenied when it may not be written, InvalidData when the marker is not
  /// there exactly once, WriteFault when a write or flush failed; the host's errno comes with it.
  virtual Status writeSettingsBlock(std::string_view marker, const uint8_t* block, size_t size) = 0;
};

}  // namespace dirka
