#pragma once
// Where a run's listing goes: the screen, or a report on a device or file, chosen once per run. The
// run writes its header, entries and summary through this seam: each implementation has its own
// header and summary forms, and decides what differs in the entry lines (dividers, page prompts,
// directory highlights, the closing rule), so that the layouts need not.

#include <initializer_list>
#include <string_view>

#include "core/settings.h"
#include "output/summary_figures.h"

namespace dirka {

/// The vertical line (code page 437) between the cells of a line while dividers are drawn.
inline constexpr char Divider = static_cast<char>(179);

/// What the header of a listing shows.
struct HeaderFacts {
  bool showNotice = false;
  DisplayFormat displayFormat{};
  /// The notice of the title bar.
  std::string_view noticeText;
  std::string_view displayPath;
};

/// What the summary shows besides its figures.
struct SummaryFacts {
  const WorkingSettingsRecord& settings;
  /// The path the screen summary shows.
  std::string_view displayPath;
  /// The directory and spec the report's summary names.
  std::string_view targetDirectory;
  std::string_view fileSpec;
};

class Output {
public:
  virtual ~Output() = default;

  /// Readies the destination before the header: the screen is cleared when the settings ask for it.
  virtual void begin() = 0;
  /// The title bar (screen), or the banner and directory line (report), that opens the listing.
  virtual void header(const HeaderFacts& facts) = 0;
  /// The summary that closes the run: two rows of figures with their alarms and bar on the screen,
  /// plain lines on a report.
  virtual void summary(const SummaryFigures& figures, const SummaryFacts& facts) = 0;

  /// Listing text.
  virtual void write(std::string_view text) = 0;
  void endLine() { write("\r\n"); }
  /// Spaces up to width after the text, and at least one.
  void writePadding(std::string_view text, int width);

  /// A name or extension piece of an entry; the screen shows a directory's pieces in its colour.
  virtual void writeNamePiece(std::string_view text, bool directory) = 0;
  /// True while column dividers are drawn (the two-column size field then gains a column).
  virtual bool dividers() const = 0;
  /// The gap between two cells of a line: the blanks, or the divider text while dividers are drawn.
  virtual void writeGap(std::string_view blanks, std::string_view divider) = 0;
  /// What follows a five-column cell: the report ends the line after its fifth cell; the screen
  /// writes a divider or a space (after the fifth cell, the space in column 80 wraps the line).
  virtual void endFiveColumnCell(bool lineDone) = 0;
  /// A cell without an entry: the screen moves the cursor across it, a report writes nothing.
  virtual void skipEmptyCell(int width) = 0;

  /// The page length in lines while every full page ends with the key prompt; 0 when pages never
  /// end.
  virtual int pageLength() const = 0;
  /// Shows the page prompt, waits for a key, erases the prompt; true for Esc.
  virtual bool pauseForKey() = 0;

  /// The closing rule of a listing in a display format; on the screen with dividers, joins at the
  /// columns given.
  virtual void writeClosing(DisplayFormat displayFormat, std::initializer_list<int> joinColumns) = 0;
};

}  // namespace dirka
