#pragma once
// The bits of a DOS directory entry's attribute byte.

#include <cstdint>

namespace dirka {

constexpr uint8_t ReadOnlyBit = 0x01;
constexpr uint8_t HiddenBit = 0x02;
constexpr uint8_t SystemBit = 0x04;
constexpr uint8_t VolumeBit = 0x08;
constexpr uint8_t DirectoryBit = 0x10;
constexpr uint8_t ArchiveBit = 0x20;

}  // namespace dirka
