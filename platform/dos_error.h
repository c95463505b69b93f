#pragma once
// The DOS error numbers the program uses. The platform's services return their errors as these,
// inside a Status (platform/result.h); 200 and 300 are the program's own (an invalid sort option, a
// printer that is not ready).

namespace dirka {

enum class DosError : int {
  None = 0,
  FileNotFound = 2,
  PathNotFound = 3,
  TooManyOpenFiles = 4,
  AccessDenied = 5,
  InvalidData = 13,
  InvalidDrive = 15,
  NoMoreFiles = 18,
  WriteFault = 29,
  DiskReadError = 100,
  DriveNotReady = 152,
  DeviceReadFault = 161,
  HardwareFailure = 162,
  InvalidSortOption = 200,
  PrinterFault = 300,
};

/// The error of a number (0: none), for numbers that come from outside the program's own code.
constexpr DosError dosError(int number) { return static_cast<DosError>(number); }
/// The number shown for an error.
constexpr int errorNumber(DosError error) { return static_cast<int>(error); }

}  // namespace dirka
