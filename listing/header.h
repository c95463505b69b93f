#pragma once
// The title bar (screen) or banner and directory line (report) that open a listing.

namespace dirka {

void writeListingHeader();
/// Ends the run with error 300 unless the first printer reports itself ready.
void checkPrinterReady();

}  // namespace dirka
