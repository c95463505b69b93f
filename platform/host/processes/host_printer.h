#pragma once
// The printer on a Linux host is the default CUPS destination. A report to a printer device is
// collected in memory and handed over as one job when the report is closed; the printer status
// byte is derived from the destination's state.

#include <cstdint>
#include <string>
#include <string_view>

namespace dirka {

/// One report on its way to the printer.
class HostPrinterJob {
public:
  void start() { bytes_.clear(); }
  void add(std::string_view bytes) { bytes_ += bytes; }
  /// Submits the collected report as one job to the default destination (nothing when it is
  /// empty). Returns false with `why` set when the job was not accepted.
  bool submit(std::string& why);

private:
  std::string bytes_;
};

/// The status byte of the first printer: 90h (not busy, selected) when a default destination
/// exists, is idle or printing, and accepts jobs; a not-ready byte otherwise, also when no print
/// server answers within a few seconds.
uint8_t defaultPrinterStatus();

}  // namespace dirka
