#pragma once
// The title bar (screen) or banner and directory line (report) that open a listing.

#include <string_view>

namespace dirka {

/// The words that end the printed banner line.
extern const std::string_view BannerNotice;

/// The printer check, then the title bar or the printed header lines, then one line end.
void writeListingHeader();
/// Ends the run with error 300 unless the first printer reports itself ready.
void checkPrinterReady();

}  // namespace dirka
