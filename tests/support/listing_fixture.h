#pragma once
// A fixture for running one layout straight on the in-memory PC, on the screen or into a report.

#include <functional>
#include <string>

#include "app/run_sequence.h"
#include "core/settings.h"
#include "listing/listing.h"
#include "output/channels.h"
#include "output/report_output.h"
#include "output/screen_output.h"
#include "support/listing_support.h"
#include "support/pc_fixture.h"

namespace dirka {

class ListingTest : public PcTest {
protected:
  using Layout = void (*)(Output&, const Listing&);

  void SetUp() override {
    PcTest::SetUp();
    run.settings.upperCaseExtensions = true;
    run.screen.pageLength = 20;
  }

  /// The records at listing positions 1 to n.
  void setEntries(const std::vector<FileEntry>& entries) { run.scan = scanOf(entries); }
  void setNumberedEntries(int count) { run.scan = numberedEntries(count); }

  /// The scan's entries, listed with the working settings and the run's variant.
  Listing listing() const { return listingOf(run); }

  /// Writes to a report file named R.TXT and returns its bytes.
  std::string reportOf(const std::function<void(Output&)>& write) {
    EXPECT_EQ(run.report.open("R.TXT"), Status());
    ReportOutput out(run.report);
    write(out);
    // A failed write is the test's to look at.
    (void)run.report.close(false);
    return pc.reports["R.TXT"];
  }
  std::string reportOf(Layout layout) {
    return reportOf([&](Output& out) { layout(out, listing()); });
  }
  /// Writes on a cleared screen from (1, 1) and returns every row written.
  std::vector<std::string> screenOf(const std::function<void(Output&)>& write) {
    pc.console.clearScreen();
    pc.console.scrolledOff.clear();
    pc.console.keyReads = 0;
    ScreenOutput out(screenFactsOf(run));
    write(out);
    return screenTranscript(pc.console);
  }
  std::vector<std::string> screenOf(Layout layout) {
    return screenOf([&](Output& out) { layout(out, listing()); });
  }
};

}  // namespace dirka
