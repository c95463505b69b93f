#pragma once
// Finding the program's own executable and rewriting the settings block inside it.

#include <cstddef>
#include <cstdint>
#include <string>

namespace dirka {

std::string findOwnExePath();
/// 0 on success, otherwise a non-zero error code; the file is then unchanged.
int writeSettingsBlock(const uint8_t* block, size_t size);

}  // namespace dirka
