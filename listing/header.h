#pragma once
// The title bar (screen) or banner and directory line (report) that open a listing.

#include <cstdint>
#include <string_view>

#include "core/settings.h"

namespace dirka {

class Output;

/// The words that end the printed banner line.
inline constexpr std::string_view BannerNotice = "one directory, listed, sorted and summed up";

struct HeaderFacts {
  bool showNotice = false;
  DisplayFormat displayFormat{};
  /// The notice of the title bar.
  std::string_view noticeText;
  std::string_view displayPath;
  uint8_t directoryColour = 8;
  uint8_t background = 0;
};

/// The title bar on the cursor's row, then one line end. With the notice off the title is still
/// written, in the background colour, so it does not show.
void writeScreenHeader(Output& out, const HeaderFacts& facts);
/// The banner (with the notice on) and the directory line (when a layout follows), then one line end.
void writeReportHeader(Output& out, const HeaderFacts& facts);

/// True for the device names that reach the first printer and are checked before printing.
bool isPrinterDevice(std::string_view deviceName);
/// True when the first printer reports itself ready.
bool printerReady();

}  // namespace dirka
