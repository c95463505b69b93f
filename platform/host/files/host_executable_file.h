#pragma once
// Rewriting the settings block inside the program's own executable on a Linux host. A running
// executable cannot be opened for writing, so the patched file is written as a copy beside it and
// renamed over it: the path then names either the old file or the new one, never a partial one.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/executable_file.h"
#include "platform/process.h"

namespace dirka {

class HostExecutableFile : public ExecutableFile {
public:
  explicit HostExecutableFile(const Process& process) : process_(process) {}
  /// On failure the file and its directory are as they were.
  Status writeSettingsBlock(std::string_view marker, const uint8_t* block, size_t size) override;

private:
  const Process& process_;
};

}  // namespace dirka
