#pragma once
// The report channel (a device or file) and the closing rule of a report listing.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/settings.h"
#include "platform/result.h"

namespace dirka {

class Output;

/// The report of a run on a device or file. A failed write silences the report, and the screen
/// lines of the error report, for the rest of the run, as DOS output does once an error is pending.
class ReportChannel {
public:
  /// Opens the device or file; returns the failure when it does not open.
  Status open(const std::string& deviceName);
  /// Completes the report; returns its first failure when it did not fully reach its device or
  /// file. After a failed run (an error report) the report is abandoned instead, so a file keeps its
  /// old contents.
  Status close(bool runFailed);
  /// True when output to the report has failed (later text is dropped).
  bool failed() const { return !failure_.ok(); }
  /// The failure the device or file could not be opened with; success when it opened or was not
  /// asked.
  const Status& openError() const { return openError_; }

  /// Adds text to the report; it reaches the device in blocks, so that a listing's many short
  /// pieces cost one device write per few kilobytes.
  void write(std::string_view text);
  /// A screen line of the run, unless a report write has failed (what the report holds so far is
  /// handed to the device first, to find out).
  void screenWrite(std::string_view text);

private:
  /// Hands the text held so far to the device, unless a write has failed.
  void flush();

  std::string pending_;
  bool open_ = false;
  Status failure_;
  Status openError_;
};

/// The closing rule of a report listing, shorter for the indented layouts.
void writePrintedRule(Output& out, DisplayFormat displayFormat);

}  // namespace dirka
