/*
 * Writes the heading of a listing: a centred title on the cursor's row for the screen, or plain
 * lines sent through the output for a report. Both writers take their choices from HeaderFacts.
 * The two printer tests share nothing with them.
 */
#include "listing/header.h"

#include <string>

#include "core/settings.h"
#include "core/visible_text.h"
#include "output/output.h"
#include "platform/platform.h"
#include "screen/text_screen.h"

namespace dirka {

namespace {

// The report's margin, except that a listing left on automatic (too many entries for any layout)
// keeps its banner two columns in.
std::string headerMargin(DisplayFormat format) {
  return std::string(format == DisplayFormat::Automatic ? reportMargin(DisplayFormat::ThreeColumns)
                                                        : reportMargin(format));
}

bool layoutFollows(DisplayFormat format) {
  return format == DisplayFormat::OnePerLine || format == DisplayFormat::TwoColumns ||
         format == DisplayFormat::ThreeColumns || format == DisplayFormat::FiveColumns;
}

}  // namespace

bool isPrinterDevice(std::string_view deviceName) { return deviceName == "PRN" || deviceName == "prn"; }

bool printerReady() {
  // The shift drops the low four status bits, so 0x90 gives 0x09 and counts as ready.
  const int status = bios().printerStatus() >> 4;
  return status == 0x0D || status == 0x09;
}

void writeScreenHeader(Output& out, const HeaderFacts& facts) {
  // Flipping the lowest bit gives a neighbouring colour: the default 8 becomes 9.
  const uint8_t titleColour = facts.showNotice ? facts.directoryColour ^ 1 : facts.background;
  centreText(console().cursorRow(), " DIRKA-QX  -" + std::string(facts.noticeText), titleColour,
             facts.background);
  out.endLine();
}

void writeReportHeader(Output& out, const HeaderFacts& facts) {
  const std::string margin = headerMargin(facts.displayFormat);
  if (facts.showNotice) {
    out.write(margin + "DIRKA-QX directory utility - " + std::string(BannerNotice));
    out.endLine();
    out.endLine();
  }
  // Automatic is not among the layouts, so such a listing can have a banner but no directory line;
  // the line end below comes either way.
  if (layoutFollows(facts.displayFormat))
    out.write(margin + "Directory of  " + visibleText(facts.displayPath));
  out.endLine();
}

}  // namespace dirka
