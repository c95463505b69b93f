#include "output/channels.h"

#include "core/settings.h"
#include "output/output.h"
#include "platform/platform.h"

namespace dirka {

Status ReportChannel::open(const std::string& deviceName) {
  failure_ = Status();
  openError_ = reportDevice().open(deviceName);
  open_ = openError_.ok();
  return openError_;
}

Status ReportChannel::close(bool runFailed) {
  if (!open_) return failure_;
  open_ = false;
  // A run that ends in an error report has no report to put in place of a file's old contents.
  if (runFailed) {
    pending_.clear();
    reportDevice().abandon();
    return failure_;
  }
  flush();
  if (const Status closed = reportDevice().close(); !closed.ok()) failure_ = closed;
  return failure_;
}

void ReportChannel::write(std::string_view text) {
  if (failed() || !open_) return;
  constexpr size_t Block = size_t{8} * 1024;
  pending_ += text;
  if (pending_.size() >= Block) flush();
}

void ReportChannel::flush() {
  if (!failed() && !pending_.empty()) failure_ = reportDevice().write(pending_);
  pending_.clear();
}

void ReportChannel::screenWrite(std::string_view text) {
  if (open_) flush();
  if (failed()) return;
  console().writeText(text);
}

// The rule ends in column 79 whatever the margin.
void writePrintedRule(Output& out, DisplayFormat displayFormat) {
  const std::string_view margin = reportMargin(displayFormat);
  out.write(std::string(margin) + std::string(80 - 2 * margin.size(), '-'));
}

}  // namespace dirka
