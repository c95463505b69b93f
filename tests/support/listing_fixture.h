#pragma once
// A fixture for running one layout straight on the in-memory PC, on the screen or into a report.

#include <functional>
#include <span>
#include <string>

#include "core/settings.h"
#include "listing/channels.h"
#include "listing/listing.h"
#include "listing/report_output.h"
#include "listing/screen_output.h"
#include "screen/text_screen.h"
#include "support/listing_support.h"
#include "support/pc_fixture.h"

namespace dirka {

class ListingTest : public PcTest {
protected:
  using Layout = void (*)(Output&, const Listing&);

  void SetUp() override {
    PcTest::SetUp();
    WorkingSettings.upperCaseExtensions = true;
    LastRow = 20;
  }

  /// The entries set by setEntries, listed with the working settings and the fixture's variant.
  Listing listing() const {
    const WorkingSettingsRecord& w = WorkingSettings;
    return Listing{std::span<const FileEntry* const>(EntryTable.data() + 1, static_cast<size_t>(FileCount)),
                   w.displayFormat, w.sortKey,
                   nameCaseOf(w, settingsBlock()), variant};
  }

  /// Writes to a report file named R.TXT and returns its bytes.
  std::string reportOf(const std::function<void(Output&)>& write) {
    openReportChannel(true, "R.TXT");
    ReportOutput out;
    write(out);
    closeReportChannel();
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
    openReportChannel(false, "");
    const WorkingSettingsRecord& w = WorkingSettings;
    ScreenOutput out(
        ScreenListingFacts{w.dividerLines, w.pauseEachScreen, LastRow, Foreground, Background, DirectoryColour});
    write(out);
    return screenTranscript(pc.console);
  }
  std::vector<std::string> screenOf(Layout layout) {
    return screenOf([&](Output& out) { layout(out, listing()); });
  }
};

}  // namespace dirka
