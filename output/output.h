#pragma once
// Where a listing goes: the screen, or a report on a device or file. The header, the layouts and
// the summary write through this seam; what differs between the two (dividers, page prompts,
// directory highlights, the closing rule) is decided by the implementation, not by the layouts.

#include <initializer_list>
#include <string_view>

#include "core/settings.h"

namespace dirka {

/// The vertical line (code page 437) between the cells of a line while dividers are drawn.
inline constexpr char Divider = static_cast<char>(179);

class Output {
public:
  virtual ~Output() = default;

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
