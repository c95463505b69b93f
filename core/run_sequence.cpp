/*
 * Carries one run from start-up to its exit code: it enters the target directory, collects, orders
 * and lists the entries, then prints the summary. The steps communicate through globals such as
 * WorkingSettings, ExpandedPath and FileCount, so their order matters. The end of a run travels as
 * a thrown RunEnded, which runProgram turns into the exit code.
 */
#include "core/run_sequence.h"

#include "core/command_line.h"
#include "core/directories.h"
#include "core/error_report.h"
#include "core/run_end.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/truncated_arith.h"
#include "core/user_settings.h"
#include "dirdata/entries.h"
#include "dirdata/path_analysis.h"
#include "dirdata/sorting.h"
#include "listing/channels.h"
#include "listing/header.h"
#include "listing/layouts.h"
#include "platform/platform.h"
#include "screen/text_screen.h"
#include "summary/summary.h"

namespace dirka {

std::string NoticeText;
int16_t AutoLayoutScore = 0;
std::string StartDirectory;
std::string TargetDrive;
std::string TargetDriveDirectory;

int16_t autoLayoutScore(int fileCount, int lastRow) {
  return static_cast<int16_t>(truncatedScale(fileCount, lastRow, 20));
}

// Each bound belongs to the format it closes: 18 still gives one per line, 19 two columns, 60
// three and 61 five.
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
  loadUserSettings();
  loadWorkingSettings();
}

// The drive's own directory is read after the move to the drive and before the move into the
// target, so that restoreDirectories can put it back.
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

// The start directory comes last, so that it is the one left current.
void restoreDirectories() {
  changeDirectory(TargetDriveDirectory);
  changeDirectory(StartDirectory);
  closeReportChannel();
}

void mainFlow() {
  parseCommandLine();
  enterTargetDirectory();
  if (WorkingSettings.sortKey == 0) {
    ErrorCode = 200;
    reportError();
  }
  collectEntries();
  chooseSortTests();
  AutoLayoutScore = autoLayoutScore(FileCount, LastRow);
  if (!Redirected && WorkingSettings.clearScreenFirst) console().clearScreen();
  // The choice overwrites the setting, which the switch below reads. Above 10000 the format stays
  // Automatic, which has no case there, so no entries are listed.
  if (WorkingSettings.displayFormat == DisplayFormat::Automatic) {
    WorkingSettings.displayFormat = automaticLayout(AutoLayoutScore);
  }
  writeListingHeader();
  orderEntries();
  switch (WorkingSettings.displayFormat) {
    case DisplayFormat::OnePerLine:
      listOnePerLine();
      break;
    case DisplayFormat::TwoColumns:
      listTwoColumns();
      break;
    case DisplayFormat::ThreeColumns:
      listThreeColumns();
      break;
    case DisplayFormat::FiveColumns:
      listFiveColumns();
      break;
    default:
      break;
  }
  printSummary();
  restoreDirectories();
  endRun(0);
}

int runProgram() {
  // A completed listing arrives in the handler too, since mainFlow closes with endRun(0).
  try {
    startUp();
    mainFlow();
  } catch (const RunEnded& end) {
    return end.exitCode;
  }
}

}  // namespace dirka
