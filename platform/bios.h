#pragma once
// The PC BIOS facts the program asks for: video mode, screen rows byte, printer status.

#include <cstdint>

namespace dirka {

class Bios {
public:
  virtual ~Bios() = default;
  /// The current video mode (7 monochrome, 3 colour text).
  virtual uint8_t videoMode() const = 0;
  /// The rows byte of the BIOS data area: rows on screen minus 1, or 0 where not kept.
  virtual uint8_t rowsByte() const = 0;
  /// The status byte of the first printer; its upper four bits hold the ready bits
  /// (80h not busy, 40h acknowledge, 20h out of paper, 10h selected).
  virtual uint8_t printerStatus() = 0;
};

}  // namespace dirka
