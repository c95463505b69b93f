#pragma once
// The device or file a redirected report is written to.

#include <string>
#include <string_view>

#include "platform/dos_error.h"

namespace dirka {

class ReportDevice {
public:
  virtual ~ReportDevice() = default;
  /// Reaches a file or a device by its name (NUL, CON, PRN, LPT1..LPT3); an empty name is standard
  /// output. The name is only ever used as a file name. A file is replaced by the report only when
  /// `close` completes it; until then it keeps its old contents. Returns the DOS error
  /// (PathNotFound for a file in a directory that does not exist, AccessDenied for access denied).
  virtual DosError open(std::string_view name) = 0;
  /// Writes bytes in order; false once the output has failed (later writes are dropped).
  virtual bool write(std::string_view bytes) = 0;
  /// Completes the report (for a printer: hands the job over). Returns true when every byte
  /// reached its destination; otherwise `failure()` says why.
  virtual bool close() = 0;
  /// Ends a report that is not complete (the run failed): a file keeps its old contents; a device
  /// has what was written to it, as with `close`.
  virtual void abandon() = 0;
  /// Empty, or a message for the user about a report that did not reach its destination.
  virtual std::string failure() const = 0;
  /// True when the output failed only because its reader went away (a closed pipe).
  virtual bool readerGone() const = 0;
};

}  // namespace dirka
