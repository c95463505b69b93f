#include "app/run_sequence.h"

#include <span>
#include <string>

#include "app/command_line.h"
#include "app/error_report.h"
#include "app/run.h"
#include "app/run_end.h"
#include "app/user_settings.h"
#include "core/directories.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/truncated_arith.h"
#include "dirdata/entries.h"
#include "dirdata/sorting.h"
#include "listing/header.h"
#include "listing/listing.h"
#include "output/report_output.h"
#include "output/screen_output.h"
#include "platform/platform.h"
#include "summary/summary_forms.h"

namespace dirka {

int16_t autoLayoutScore(int fileCount, int pageLength) {
  return static_cast<int16_t>(truncatedScale(fileCount, pageLength, 20));
}

int16_t automaticLayout(int score) {
  if (score <= 18) return DisplayFormat::OnePerLine;
  if (score <= 40) return DisplayFormat::TwoColumns;
  if (score <= 60) return DisplayFormat::ThreeColumns;
  if (score <= 10000) return DisplayFormat::FiveColumns;
  return DisplayFormat::Automatic;
}

void loadWorkingSettings(Run& run) {
  run.path.expandedPath.clear();
  run.directories.targetDriveDirectory.clear();
  run.directories.targetDrive.clear();
  run.scan = Scan{};
  run.settings = workingSettingsFrom(settingsBlock());
  run.colours = takeScreenColours(run.screen.colourAdapter, run.settings.directoryColourOffset);
  run.setupRequested = false;
}

void startUp(Run& run) {
  Console& c = console();
  c.setAttribute(c.attributeAtCursor());
  run.screen = detectVideo();
  run.noticeText = BuiltInNotice;
  loadUserSettings(run.variant->programName);
  run.startRow = c.cursorRow();
  loadWorkingSettings(run);
}

namespace {

// Tells the user about entries that matched but did not fit into the table.
void warnOfUnlistedEntries(int unlisted) {
  if (unlisted == 0) return;
  const std::string count = std::to_string(unlisted);
  const std::string table = std::to_string(EntryTableSize);
  const std::string rest = " (the table holds " + table + "); the listing and its totals cover the first " +
                           table + " found in directory order";
  const std::string name = programFileName() + ": ";
  process().warn(unlisted == 1 ? name + "1 more matching entry was not listed" + rest
                               : name + count + " more matching entries were not listed" + rest);
}

void writeHeader(Run& run, Output& out) {
  // The printer is asked for the last device argument, even when a later argument put the
  // listing back on the screen.
  if (isPrinterDevice(run.commandLine.lastDeviceName) && !printerReady())
    reportError(run, DosError::PrinterFault);
  const WorkingSettingsRecord& w = run.settings;
  const HeaderFacts facts{w.showNotice,
                          w.displayFormat,
                          run.noticeText,
                          run.path.displayPath,
                          run.colours.directoryColour,
                          run.colours.background};
  if (run.commandLine.device) {
    writeReportHeader(out, facts);
  } else {
    writeScreenHeader(out, facts);
  }
}

void listEntries(const Run& run, Output& out) {
  const Listing listing = listingOf(run);
  switch (run.settings.displayFormat) {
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

void printSummary(Run& run, Output& out) {
  const SummaryFigures figures = summaryFigures(run.scan, run.disk, run.path.fileSpec, run.settings);
  if (run.commandLine.device) {
    printReportSummary(out, figures, run.settings, run.path.targetDirectory, run.path.fileSpec);
  } else {
    printScreenSummary(figures, ScreenSummaryFacts{run.settings, run.path.displayPath, run.colours,
                                                   run.screen.colourAdapter});
  }
}

void changeDirectoryOrKeepError(Run& run, std::string_view path) {
  if (const Status changed = changeDirectory(path); !changed.ok()) run.pendingIoError = changed;
}

}  // namespace

Listing listingOf(const Run& run) {
  const WorkingSettingsRecord& w = run.settings;
  return Listing{run.scan.entryTable, w.displayFormat, w.sortKey, nameCaseOf(w, settingsBlock()),
                 run.variant};
}

ScreenListingFacts screenFactsOf(const Run& run) {
  const WorkingSettingsRecord& w = run.settings;
  return ScreenListingFacts{w.dividerLines, w.pauseEachScreen, run.screen.pageLength, run.colours};
}

void collectEntries(Run& run) {
  const WorkingSettingsRecord& w = run.settings;
  run.scan =
      scanDirectory(run.path, attributeMaskFor(w.includeHidden, w.includeDirectories), run.disk.clusterSize);
  // A directory that could not be read whole is not listed in part. Its failure is told in the DOS
  // words ("disk read error"): the host's error may be that of one block or entry of the directory
  // rather than of the path the line names.
  if (!run.scan.error.ok()) reportError(run, run.scan.error.error());
  warnOfUnlistedEntries(run.scan.unlistedCount);
}

void enterTargetDirectory(Run& run) {
  Directories& d = run.directories;
  // Kept whole: a host directory may be deeper than the DOS bound, and a cut path could name
  // another directory when it is restored.
  d.startDirectory = getCurrentDirectory();
  d.targetDrive = bounded(run.path.expandedPath, 2);
  changeDirectoryOrKeepError(run, d.targetDrive);
  checkIoResult(run);
  d.targetDriveDirectory = getCurrentDirectory();
  changeDirectoryOrKeepError(run, run.path.targetDirectory);
  checkIoResult(run);
  run.disk = readDiskFigures();
}

void restoreDirectories(Run& run) {
  changeDirectoryOrKeepError(run, run.directories.targetDriveDirectory);
  changeDirectoryOrKeepError(run, run.directories.startDirectory);
  // A report that did not reach its device or file is told where the run's output ends.
  (void)run.report.close(!run.errorCode.ok());
}

void mainFlow(Run& run) {
  applyCommandLine(run, readCommandLine(process().arguments()));
  enterTargetDirectory(run);
  if (run.settings.sortKey == 0) reportError(run, DosError::InvalidSortOption);
  collectEntries(run);
  WorkingSettingsRecord& w = run.settings;
  const int16_t score = autoLayoutScore(run.scan.fileCount, run.screen.pageLength);
  if (!run.commandLine.device && w.clearScreenFirst) console().clearScreen();
  if (w.displayFormat == DisplayFormat::Automatic) w.displayFormat = automaticLayout(score);
  ScreenOutput screen(screenFactsOf(run));
  ReportOutput report(run.report);
  Output& out = run.commandLine.device ? static_cast<Output&>(report) : screen;
  writeHeader(run, out);
  orderEntries(run.scan.entryTable, w.sortKey, w.forwardOrder, w.displayFormat);
  listEntries(run, out);
  printSummary(run, out);
  restoreDirectories(run);
}

int runProgram(Run& run) {
  try {
    startUp(run);
    mainFlow(run);
    return exitCode(ExitStatus::Listing);
  } catch (const RunEnded& end) {
    return exitCode(end.status);
  }
}

}  // namespace dirka
