#pragma once
// One run of the program as a value: everything a run reads and changes, from the program variant
// and the settings to the scan and the pending error. The top layer owns it and hands each lower
// layer the parts it uses; a fresh Run is a fresh run.

#include <optional>
#include <string>

#include "core/settings.h"
#include "dirdata/entries.h"
#include "dirdata/path_analysis.h"
#include "listing/variant.h"
#include "output/channels.h"
#include "platform/result.h"
#include "screen/colours.h"
#include "screen/text_screen.h"

namespace dirka {

/// What the command line asked for besides the settings and the path.
struct CommandLine {
  /// The device or file of the report, when the last argument named one ("}" and a name).
  std::optional<std::string> device;
  /// The name of the last device argument, even when a later argument put the listing back on
  /// the screen: the printer check asks for it.
  std::string lastDeviceName;
};

/// The directories a run moves into and puts back at its end.
struct Directories {
  std::string startDirectory;
  std::string targetDrive;
  std::string targetDriveDirectory;
};

struct Run {
  explicit Run(const Variant& programVariant) : variant(&programVariant) {}

  /// Down or across.
  const Variant* variant;
  /// The built-in notice of the title bars.
  std::string noticeText;
  ScreenFacts screen;
  /// The cursor's row when the run started (reading the screen's colours leaves it a row lower
  /// there on row 1); 0 once a menu has drawn on the screen.
  int startRow = 0;
  Colours colours;
  /// The settings block of this run: the executable's, with the user's settings file laid over it
  /// at start-up. The menus edit and save it; the working settings are taken from it.
  SettingsRecord settingsBlock = executableSettingsBlock();
  WorkingSettingsRecord settings;
  /// Every matching entry is listed and sorted, past the table of 520 and the sort's 512: asked
  /// for with --whole or by the user's settings file.
  bool wholeDirectory = false;
  /// The setup menu was asked for with K; it runs once the command line is read.
  bool setupRequested = false;
  CommandLine commandLine;
  PathAnalysis path;
  Directories directories;
  DiskFigures disk;
  Scan scan;
  ReportChannel report;
  /// The failure of the last failed file or directory step; reported at the next check.
  Status pendingIoError;
  /// The failure the run was reported with, and the host's errno behind it.
  Status errorCode;
};

}  // namespace dirka
