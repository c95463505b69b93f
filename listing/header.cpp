#include "listing/header.h"

#include "listing/channels.h"

namespace dirka {

// Placeholder until the header lands.
void checkPrinterReady() {}
void writeListingHeader() { endReportLine(); }

}  // namespace dirka
