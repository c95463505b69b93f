#pragma once
// The printer check before a listing: a report for the first printer is printed only when the
// printer says it is ready.

#include <string_view>

namespace dirka {

/// True for the device names that reach the first printer and are checked before printing.
bool isPrinterDevice(std::string_view deviceName);
/// True when the first printer reports itself ready.
bool printerReady();

}  // namespace dirka
