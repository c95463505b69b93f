#pragma once
// One run: start-up, the main flow, and moving into the target directory and back.

#include <cstdint>
#include <string_view>

#include "core/settings.h"
#include "listing/listing.h"
#include "output/screen_output.h"

namespace dirka {

struct Run;

/// The built-in 41-character notice of the title bars.
inline constexpr std::string_view BuiltInNotice = "lists one directory, sorted and summed up";
static_assert(BuiltInNotice.size() == 41);

/// Finds the screen, lays the user's settings file over the run's block, takes the settings from
/// the block and the colours from the screen.
void startUp(Run& run);
/// Takes the working settings from the run's settings block and the colours from the screen again (at
/// start-up and after each menu); the expanded path and the run's totals start empty.
void loadWorkingSettings(Run& run);
/// Reads and acts on the command line, lists the directory and the summary and restores the
/// directories; returns at the normal end of the run (exit code 0).
void mainFlow(Run& run);
/// Moves into the target directory (errors are reported) and reads the disk figures there.
void enterTargetDirectory(Run& run);
/// Scans the current directory for the path's spec with the attributes the settings include.
void collectEntries(Run& run);
void restoreDirectories(Run& run);
/// The scan's entries as the layouts list them: with the working settings and the run's variant.
Listing listingOf(const Run& run);
/// Writes the listing to the run's one output, chosen here: the screen is cleared when asked, the
/// automatic layout is chosen, the printer is checked, then the header, the sorted entries in the
/// layout and the summary follow.
void writeListing(Run& run);
/// What the screen's output takes from the run: dividers, pauses, page length, colours, the clear
/// before the header and the kind of adapter.
ScreenListingFacts screenFactsOf(const Run& run);
/// What the summary shows besides its figures.
SummaryFacts summaryFactsOf(const Run& run);

/// The whole part of fileCount / pageLength x 20 with the program's truncated arithmetic, as a
/// 16-bit value for the table's count.
int64_t autoLayoutScore(EntryCount fileCount, int pageLength, Extent extent = Extent::Table);
/// The display format the automatic choice gives for a score (4 stays for a table's score above
/// 10000; a whole directory gets five columns for any score above 60).
DisplayFormat automaticLayout(int64_t score, Extent extent = Extent::Table);

/// Runs the program on the installed platform and returns its exit code.
int runProgram(Run& run);

}  // namespace dirka
