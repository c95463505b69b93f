#include "app/run_sequence.h"

#include <memory>
#include <span>
#include <string>

#include "app/command_line.h"
#include "app/error_report.h"
#include "app/printer_check.h"
#include "app/run.h"
#include "app/run_end.h"
#include "app/user_settings.h"
#include "core/directories.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/truncated_arith.h"
#include "dirdata/entries.h"
#include "dirdata/sorting.h"
#include "listing/listing.h"
#include "output/report_output.h"
#include "output/screen_output.h"
#include "platform/platform.h"
#include "summary/summary.h"

namespace dirka {

int64_t autoLayoutScore(EntryCount fileCount, int pageLength, Extent extent) {
  const int64_t score = truncatedScale(fileCount, pageLength, 20);
  // The table's count keeps its 16-bit score; a whole directory's count may pass it.
  return extent == Extent::Whole ? score : static_cast<int16_t>(score);
}

DisplayFormat automaticLayout(int64_t score, Extent extent) {
  if (score <= 18) return DisplayFormat::OnePerLine;
  if (score <= 40) return DisplayFormat::TwoColumns;
  if (score <= 60) return DisplayFormat::ThreeColumns;
  if (score <= 10000 || extent == Extent::Whole) return DisplayFormat::FiveColumns;
  return DisplayFormat::Automatic;
}

void loadWorkingSettings(Run& run) {
  run.path.expandedPath.clear();
  run.directories.targetDriveDirectory.clear();
  run.directories.targetDrive.clear();
  run.scan = Scan{};
  run.settings = workingSettingsFrom(run.settingsBlock);
  run.colours = takeScreenColours(run.screen.colourAdapter, run.settings.directoryColourOffset);
  run.setupRequested = false;
}

void startUp(Run& run) {
  Console& c = console();
  c.setAttribute(c.attributeAtCursor());
  run.screen = detectVideo();
  run.noticeText = BuiltInNotice;
  const UserSettings user = loadUserSettings(run.variant->programName, run.settingsBlock);
  run.settingsBlock = user.block;
  run.wholeDirectory = user.wholeDirectory;
  run.startRow = c.cursorRow();
  loadWorkingSettings(run);
}

namespace {

// Tells the user about entries that matched but did not fit into the table.
void warnOfUnlistedEntries(EntryCount unlisted) {
  if (unlisted == 0) return;
  const std::string count = std::to_string(unlisted);
  const std::string table = std::to_string(EntryTableSize);
  const std::string rest = " (the table holds " + table + "); the listing and its totals cover the first " +
                           table + " found in directory order; --whole lists them all";
  const std::string name = programFileName() + ": ";
  process().warn(unlisted == 1 ? name + "1 more matching entry was not listed" + rest
                               : name + count + " more matching entries were not listed" + rest);
}

// Tells the user that the listing keeps the file system's order although a sort key was asked for.
void warnOfUnsortedEntries(const Scan& scan, const WorkingSettingsRecord& w, Extent extent) {
  const size_t entries = scan.entryTable.size();
  if (!listedUnsorted(entries, w.sortKey, w.displayFormat, extent)) return;
  process().warn(programFileName() + ": the " + std::to_string(entries) +
                 " entries are listed in the file system's order, unsorted (the sort stops at " +
                 std::to_string(SortLimit) + " entries); --whole sorts them all");
}

Extent extentOf(const Run& run) { return run.wholeDirectory ? Extent::Whole : Extent::Table; }

// The one place where the destination is chosen: the report when a device argument redirected
// the listing, else the screen.
std::unique_ptr<Output> outputFor(Run& run) {
  if (run.commandLine.device) return std::make_unique<ReportOutput>(run.report);
  return std::make_unique<ScreenOutput>(screenFactsOf(run));
}

// The printer is asked for the last device argument, even when a later argument put the listing
// back on the screen.
void checkPrinter(Run& run) {
  if (isPrinterDevice(run.commandLine.lastDeviceName) && !printerReady())
    reportError(run, DosError::PrinterFault);
}

HeaderFacts headerFactsOf(const Run& run) {
  const WorkingSettingsRecord& w = run.settings;
  return HeaderFacts{w.showNotice, w.displayFormat, run.noticeText, run.path.displayPath};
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

void changeDirectoryOrKeepError(Run& run, std::string_view path) {
  if (const Status changed = changeDirectory(path); !changed.ok()) run.pendingIoError = changed;
}

}  // namespace

Listing listingOf(const Run& run) {
  const WorkingSettingsRecord& w = run.settings;
  return Listing{run.scan.entryTable, w.displayFormat, w.sortKey, nameCaseOf(w, run.settingsBlock),
                 run.variant};
}

ScreenListingFacts screenFactsOf(const Run& run) {
  const WorkingSettingsRecord& w = run.settings;
  return ScreenListingFacts{w.dividerLines, w.pauseEachScreen,  run.screen.pageLength,
                            run.colours,    w.clearScreenFirst, run.screen.colourAdapter};
}

SummaryFacts summaryFactsOf(const Run& run) {
  return SummaryFacts{run.settings, run.path.displayPath, run.path.targetDirectory, run.path.fileSpec};
}

void collectEntries(Run& run) {
  const WorkingSettingsRecord& w = run.settings;
  run.scan = scanDirectory(run.path, attributeMaskFor(w.includeHidden, w.includeDirectories),
                           run.disk.clusterSize, extentOf(run));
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

void writeListing(Run& run) {
  const std::unique_ptr<Output> out = outputFor(run);
  out->begin();
  WorkingSettingsRecord& w = run.settings;
  const Extent extent = extentOf(run);
  if (w.displayFormat == DisplayFormat::Automatic)
    w.displayFormat =
        automaticLayout(autoLayoutScore(run.scan.fileCount, run.screen.pageLength, extent), extent);
  checkPrinter(run);
  warnOfUnsortedEntries(run.scan, w, extent);
  out->header(headerFactsOf(run));
  orderEntries(run.scan.entryTable, w.sortKey, w.forwardOrder, w.displayFormat, extent);
  listEntries(run, *out);
  out->summary(summaryFigures(run.scan, run.disk, run.path.fileSpec, w), summaryFactsOf(run));
}

void mainFlow(Run& run) {
  applyCommandLine(run, readCommandLine(process().arguments()));
  enterTargetDirectory(run);
  if (run.settings.sortKey == SortKey::Invalid) reportError(run, DosError::InvalidSortOption);
  collectEntries(run);
  writeListing(run);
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
