#include "support/pc_fixture.h"

#include "core/command_line.h"
#include "core/error_report.h"
#include "core/run_sequence.h"
#include "core/settings.h"
#include "dirdata/entries.h"
#include "dirdata/path_analysis.h"
#include "dirdata/sorting.h"
#include "listing/channels.h"
#include "listing/entry_fields.h"
#include "screen/text_screen.h"

namespace dirka {

void resetRunState() {
  restoreDefaultSettingsBlock();
  WorkingSettings = WorkingSettingsRecord{};
  SetupRequested = false;
  Foreground = 7;
  Background = 0;
  DirectoryColour = 8;
  Redirected = false;
  DeviceName.clear();
  resetReportChannel();
  ErrorCode = 0;
  PendingIoError = 0;
  NoticeText.clear();
  AutoLayoutScore = 0;
  StartDirectory.clear();
  TargetDrive.clear();
  TargetDriveDirectory.clear();
  PathArgument.clear();
  ExpandedPath.clear();
  TargetDirectory.clear();
  SpecName.clear();
  SpecExt.clear();
  FileSpec.clear();
  DisplayPath.clear();
  PatternFilterOn = false;
  PatternNameOnly = false;
  PatternText.clear();
  clearEntries();
  BeforeTest = nullptr;
  SameKeyTest = nullptr;
  DateTimeMask = 0;
  DisplayName.clear();
  DisplayExt.clear();
  VideoSegment = 0xB800;
  ColourAdapter = true;
  LastRow = 24;
}

int PcTest::rowWith(const std::string& text) const {
  for (int y = 1; y <= pc.console.rows(); ++y) {
    if (row(y).find(text) != std::string::npos) return y;
  }
  return 0;
}

int PcTest::run(std::vector<std::string> args) {
  pc.args = std::move(args);
  return runProgram();
}

}  // namespace dirka
