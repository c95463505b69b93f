/*
 * Compares device names literally, so "Prn" does not match, and the printer status without its low
 * four bits.
 */
#include "app/printer_check.h"

#include "platform/platform.h"

namespace dirka {

bool isPrinterDevice(std::string_view deviceName) { return deviceName == "PRN" || deviceName == "prn"; }

bool printerReady() {
  const int status = bios().printerStatus() >> 4;
  return status == 0x0D || status == 0x09;
}

}  // namespace dirka
