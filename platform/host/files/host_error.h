#pragma once
// The host's own calls fail with an errno, which they return as a HostError; the callers never
// read errno themselves. Where a failure leaves the host for the program, one table turns it into
// the DOS error of the step that failed, kept with the errno in a Status (platform/result.h).

#include <cerrno>
#include <iosfwd>

#include "platform/result.h"

namespace dirka {

/// The outcome of a host call: success, or the errno it failed with. True when it failed.
class [[nodiscard]] HostError {
public:
  constexpr HostError() = default;
  constexpr explicit HostError(int number) : number_(number) {}
  /// The errno the system call just before left.
  static HostError last() { return HostError(errno); }

  constexpr explicit operator bool() const { return number_ != 0; }
  /// The errno, or 0.
  constexpr int number() const { return number_; }
  constexpr bool operator==(const HostError&) const = default;
  constexpr bool operator==(int number) const { return number_ == number; }

private:
  int number_ = 0;
};

/// The errno ("errno 13"), for the messages of failed checks.
std::ostream& operator<<(std::ostream& out, HostError error);

/// What the host was doing when a call failed: the same errno stands for another DOS error in each.
enum class HostStep {
  /// Opening or reading a directory, or the details of one of its entries.
  ReadDirectory,
  /// Entering a directory that was found but cannot be read or searched.
  EnterDirectory,
  /// Opening the report's file.
  OpenFile,
  /// Writing a file of the program's own (the executable, the user's settings file).
  WriteFile,
  /// Asking a drive for its disk figures.
  AskDrive,
};

/// The DOS error of a failure in this step (None for success).
DosError dosErrorOf(HostError error, HostStep step);
/// The failure as the platform returns it: its DOS error and its errno (success for success).
Status dosStatus(HostError error, HostStep step);

}  // namespace dirka
