#include "output/report_output.h"

#include "output/channels.h"

namespace dirka {

void ReportOutput::endFiveColumnCell(bool lineDone) {
  if (lineDone) {
    endLine();
  } else {
    write(" ");
  }
}

void ReportOutput::writeClosing(DisplayFormat displayFormat, std::initializer_list<int>) {
  writePrintedRule(*this, displayFormat);
}

}  // namespace dirka
