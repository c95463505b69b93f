#include "listing/header.h"

#include <string>

#include "core/command_line.h"
#include "core/error_report.h"
#include "core/run_sequence.h"
#include "core/settings.h"
#include "core/visible_text.h"
#include "dirdata/path_analysis.h"
#include "listing/channels.h"
#include "platform/platform.h"
#include "screen/text_screen.h"

namespace dirka {

const std::string_view BannerNotice = "one directory, listed, sorted and summed up";

namespace {

bool isPrinterDevice() { return DeviceName == "PRN" || DeviceName == "prn"; }

// Layouts with three or five columns start their lines two columns in, as does the automatic one.
std::string reportMargin() {
  const int16_t format = WorkingSettings.displayFormat;
  return (format == 3 || format == 4 || format == 5) ? "  " : " ";
}

bool layoutFollows() {
  const int16_t format = WorkingSettings.displayFormat;
  return format == 1 || format == 2 || format == 3 || format == 5;
}

}  // namespace

void checkPrinterReady() {
  const int status = bios().printerStatus() >> 4;
  if (status == 0x0D || status == 0x09) return;
  ErrorCode = 300;
  reportError();
}

void writeListingHeader() {
  // With the notice off the title is still written, in the background colour, so it does not show.
  const uint8_t titleColour = WorkingSettings.showNotice ? DirectoryColour ^ 1 : Background;
  if (isPrinterDevice()) checkPrinterReady();
  if (!Redirected) {
    centreText(console().cursorRow(), " DIRKA-QX  -" + NoticeText, titleColour, Background);
  } else {
    const std::string margin = reportMargin();
    if (WorkingSettings.showNotice) {
      reportWrite(margin + "DIRKA-QX directory utility - " + std::string(BannerNotice));
      endReportLine();
      endReportLine();
    }
    if (layoutFollows()) reportWrite(margin + "Directory of  " + visibleText(DisplayPath));
  }
  endReportLine();
}

}  // namespace dirka
