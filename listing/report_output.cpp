/*
 * Gives reports their five-column gaps and closing rule; the join columns are ignored, as the
 * printed rule takes only the format.
 */
#include "listing/report_output.h"

#include "listing/channels.h"

namespace dirka {

void ReportOutput::endFiveColumnCell(bool lineDone) {
  if (lineDone) {
    endLine();
  } else {
    write(" ");
  }
}

void ReportOutput::writeClosing(int displayFormat, std::initializer_list<int>) {
  writePrintedRule(*this, static_cast<int16_t>(displayFormat));
}

}  // namespace dirka
