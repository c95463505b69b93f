#include "output/channels.h"

#include "core/settings.h"
#include "output/output.h"
#include "platform/platform.h"

namespace dirka {

DosError ReportChannel::open(const std::string& deviceName) {
  failed_ = false;
  open_ = true;
  openError_ = reportDevice().open(deviceName);
  if (openError_ != DosError::None) open_ = false;
  return openError_;
}

bool ReportChannel::close(bool runFailed) {
  if (!open_) return !failed_;
  open_ = false;
  // A run that ends in an error report has no report to put in place of a file's old contents.
  if (runFailed) {
    reportDevice().abandon();
  } else if (!reportDevice().close()) {
    failed_ = true;
  }
  return !failed_;
}

void ReportChannel::write(std::string_view text) {
  if (failed_ || !open_) return;
  if (!reportDevice().write(text)) failed_ = true;
}

void ReportChannel::screenWrite(std::string_view text) {
  if (failed_) return;
  console().writeText(text);
}

// The rule ends in column 79 whatever the margin.
void writePrintedRule(Output& out, DisplayFormat displayFormat) {
  const std::string_view margin = reportMargin(displayFormat);
  out.write(std::string(margin) + std::string(80 - 2 * margin.size(), '-'));
}

}  // namespace dirka
