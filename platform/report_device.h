#pragma once
// The device or file a redirected report is written to.

#include <string>
#include <string_view>

#include "platform/result.h"

namespace dirka {

class ReportDevice {
public:
  virtual ~ReportDevice() = default;
  /// Reaches a file or a device by its name (NUL, CON, PRN, LPT1..LPT3); an empty name is standard
  /// output. The name is only ever used as a file name. A file is replaced by the report only when
  /// `close` completes it; until then it keeps its old contents. Fails with PathNotFound for a file
  /// in a directory that does not exist, AccessDenied for access denied, and the host's errno.
  virtual Status open(std::string_view name) = 0;
  /// Writes bytes in order. Once the output has failed, returns that failure for every later
  /// write, whose bytes are dropped: WriteFault with the host's errno (EPIPE when the reader went
  /// away).
  virtual Status write(std::string_view bytes) = 0;
  /// Completes the report (for a printer: hands the job over). Returns the report's first failure,
  /// if any: then not every byte reached its destination.
  virtual Status close() = 0;
  /// Ends a report that is not complete (the run failed): a file keeps its old contents; a device
  /// has what was written to it, as with `close`.
  virtual void abandon() = 0;
};

}  // namespace dirka
