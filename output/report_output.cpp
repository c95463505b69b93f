#include "output/report_output.h"

#include <string>

#include "core/settings.h"
#include "core/visible_text.h"
#include "output/channels.h"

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

// The banner with the notice on, the directory line when a layout follows, then one line end.
void ReportOutput::header(const HeaderFacts& facts) {
  const std::string margin = headerMargin(facts.displayFormat);
  if (facts.showNotice) {
    write(margin + "DIRKA-QX directory utility - " + std::string(BannerNotice));
    endLine();
    endLine();
  }
  if (layoutFollows(facts.displayFormat)) write(margin + "Directory of  " + visibleText(facts.displayPath));
  endLine();
}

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
