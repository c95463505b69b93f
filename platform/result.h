#pragma once
// What a fallible call of a platform service gives back: success, or the DOS error the program
// shows together with the host's own error number behind it (its errno, 0 when the host had none),
// whose words the line on standard error can give. A value and its status travel together as a
// Result.

#include <iosfwd>
#include <string>
#include <utility>

#include "platform/dos_error.h"

namespace dirka {

class [[nodiscard]] Status {
public:
  /// Success.
  constexpr Status() = default;
  /// A failure with its DOS error and, when the host gave one, its error number.
  constexpr explicit Status(DosError error, int hostError = 0) : error_(error), hostError_(hostError) {}

  constexpr bool ok() const { return error_ == DosError::None; }
  constexpr DosError error() const { return error_; }
  /// The host's error number (errno), or 0.
  constexpr int hostError() const { return hostError_; }
  constexpr bool operator==(const Status&) const = default;

private:
  DosError error_ = DosError::None;
  int hostError_ = 0;
};

/// The status as its two numbers ("5, errno 13"), for the messages of failed checks.
std::ostream& operator<<(std::ostream& out, const Status& status);

/// The number shown for the status's error.
constexpr int errorNumber(const Status& status) { return errorNumber(status.error()); }

/// A value, or the status of the failure that left none; a failed result holds T's empty value.
template <typename T>
class [[nodiscard]] Result {
public:
  // Implicit both ways, so that a function returns its value or its failure as it is.
  Result(T value) : value_(std::move(value)) {}
  Result(Status failure) : status_(failure) {}

  bool ok() const { return status_.ok(); }
  const Status& status() const { return status_; }
  const T& value() const& { return value_; }
  T&& value() && { return std::move(value_); }
  const T* operator->() const { return &value_; }

private:
  T value_{};
  Status status_;
};

/// The host's words for its error number as the middle of a sentence ("permission denied"; "path
/// too long" for a name past the host's bound), or empty for 0.
std::string hostErrorWords(int hostError);

}  // namespace dirka
