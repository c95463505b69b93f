#include "core/run_sequence.h"

#include "core/command_line.h"
#include "core/directories.h"
#include "core/error_report.h"
#include "core/run_end.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/truncated_arith.h"
#include "dirdata/entries.h"
#include "dirdata/path_analysis.h"
#include "dirdata/sorting.h"
#include <span>

#include "listing/channels.h"
#include "listing/header.h"
#include "listing/listing.h"
#include "listing/report_output.h"
#include "listing/screen_output.h"
#include "platform/platform.h"
#include "screen/text_screen.h"
#include "summary/summary_forms.h"

namespace dirka {

std::string NoticeText;
int16_t AutoLayoutScore = 0;
std::string StartDirectory;
std::string TargetDrive;
std::string TargetDriveDirectory;

int16_t autoLayoutScore(int fileCount, int lastRow) {
  return static_cast<int16_t>(truncatedScale(fileCount, lastRow, 20));
}

int16_t automaticLayout(int score) {
  if (score <= 18) return DisplayFormat::OnePerLine;
  if (score <= 40) return DisplayFormat::TwoColumns;
  if (score <= 60) return DisplayFormat::ThreeColumns;
  if (score <= 10000) return DisplayFormat::FiveColumns;
  return DisplayFormat::Automatic;
}

void startUp() {
  Console& c = console();
  c.setAttribute(c.attributeAtCursor());
  detectVideo();
  NoticeText = BuiltInNotice;
  LastRow = static_cast<uint8_t>(LastRow - 4);
  loadWorkingSettings();
}

void enterTargetDirectory() {
  // Kept whole: a host directory may be deeper than the DOS bound, and a cut path could name
  // another directory when it is restored.
  StartDirectory = getCurrentDirectory();
  TargetDrive = bounded(ExpandedPath, 2);
  changeDirectory(TargetDrive);
  checkIoResult();
  TargetDriveDirectory = getCurrentDirectory();
  changeDirectory(TargetDirectory);
  checkIoResult();
  readDiskFigures();
}

void restoreDirectories() {
  changeDirectory(TargetDriveDirectory);
  changeDirectory(StartDirectory);
  closeReportChannel();
}

namespace {

void writeHeader(Output& out) {
  // The printer is asked for the last device argument, even when a later argument put the
  // listing back on the screen.
  if (isPrinterDevice(DeviceName) && !printerReady()) {
    ErrorCode = 300;
    reportError();
  }
  const WorkingSettingsRecord& w = WorkingSettings;
  const HeaderFacts facts{w.showNotice, w.displayFormat, NoticeText, DisplayPath, DirectoryColour, Background};
  if (Redirected) {
    writeReportHeader(out, facts);
  } else {
    writeScreenHeader(out, facts);
  }
}

void listEntries(Output& out, const Variant& variant) {
  const WorkingSettingsRecord& w = WorkingSettings;
  const Listing listing{std::span<const FileEntry* const>(EntryTable.data() + 1, static_cast<size_t>(FileCount)),
                        w.displayFormat,
                        w.sortKey,
                        nameCaseOf(w, settingsBlock()),
                        &variant};
  switch (w.displayFormat) {
    case DisplayFormat::OnePerLine:
      listOnePerLine(out, listing);
      break;
    case DisplayFormat::TwoColumns:
      listTwoColumns(out, listing);
      break;
    case DisplayFormat::ThreeColumns:
      listThreeColumns(out, listing);
      break;
    case DisplayFormat::FiveColumns:
      listFiveColumns(out, listing);
      break;
    default:
      break;
  }
}

}  // namespace

void mainFlow(const Variant& variant) {
  parseCommandLine();
  enterTargetDirectory();
  if (WorkingSettings.sortKey == 0) {
    ErrorCode = 200;
    reportError();
  }
  collectEntries();
  AutoLayoutScore = autoLayoutScore(FileCount, LastRow);
  if (!Redirected && WorkingSettings.clearScreenFirst) console().clearScreen();
  if (WorkingSettings.displayFormat == DisplayFormat::Automatic) {
    WorkingSettings.displayFormat = automaticLayout(AutoLayoutScore);
  }
  const WorkingSettingsRecord& w = WorkingSettings;
  ScreenOutput screen(ScreenListingFacts{w.dividerLines, w.pauseEachScreen, LastRow, Foreground, Background,
                                         DirectoryColour});
  ReportOutput report;
  Output& out = Redirected ? static_cast<Output&>(report) : screen;
  writeHeader(out);
  orderEntries(std::span<const FileEntry*>(EntryTable.data() + 1, static_cast<size_t>(FileCount)), w.sortKey,
               w.forwardOrder, w.displayFormat);
  listEntries(out, variant);
  if (Redirected) {
    printReportSummary(out);
  } else {
    printScreenSummary();
  }
  restoreDirectories();
  endRun(0);
}

int runProgram(const Variant& variant) {
  try {
    startUp();
    mainFlow(variant);
  } catch (const RunEnded& end) {
    return end.exitCode;
  }
}

}  // namespace dirka
