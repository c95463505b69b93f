#pragma once
// A fixture for running one layout straight on the in-memory PC, on the screen or into a report.

#include <functional>
#include <string>

#include "core/command_line.h"
#include "core/settings.h"
#include "listing/channels.h"
#include "screen/text_screen.h"
#include "support/listing_support.h"
#include "support/pc_fixture.h"

namespace dirka {

class ListingTest : public PcTest {
protected:
  void SetUp() override {
    PcTest::SetUp();
    WorkingSettings.upperCaseExtensions = true;
    LastRow = 20;
  }

  /// Runs the layout into a report file named R.TXT and returns its bytes.
  std::string reportOf(const std::function<void()>& layout) {
    Redirected = true;
    DeviceName = "R.TXT";
    openReportChannel();
    layout();
    closeReportChannel();
    return pc.reports["R.TXT"];
  }
  /// Runs the layout on a cleared screen from (1, 1) and returns every row written.
  std::vector<std::string> screenOf(const std::function<void()>& layout) {
    pc.console.clearScreen();
    pc.console.scrolledOff.clear();
    pc.console.keyReads = 0;
    Redirected = false;
    openReportChannel();
    layout();
    return screenTranscript(pc.console);
  }
};

}  // namespace dirka
