#include "support/pc_fixture.h"

#include "core/command_line.h"
#include "core/error_report.h"
#include "core/run_sequence.h"
#include "core/settings.h"
#include "dirdata/entries.h"
#include "dirdata/path_analysis.h"
#include "listing/channels.h"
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
  VideoSegment = 0xB800;
  ColourAdapter = true;
  LastRow = 24;
}

int PcTest::run(std::vector<std::string> args) {
  pc.args = std::move(args);
  return runProgram(*variant);
}

}  // namespace dirka
