/*
 * Plays terminal output onto a grid of cells, so that a test can look at the screen it leaves.
 * feed() splits the bytes into control characters, cursor save and restore, CSI sequences for
 * control() and UTF-8 text for print(), which all act on one cursor, rendition and scroll region.
 * The wrap after the last column is put off: pendingWrap holds it until the next character is
 * printed. Input outside the model stops feed() with false and a reason in error_.
 */
#include "support/terminal_model.h"

#include <algorithm>
#include <cstdlib>

#include "platform/cp437.h"

namespace dirka {

TerminalModel::TerminalModel(int columns, int rows, bool lineFeedReturns)
    : columns_(columns),
      rows_(rows),
      lineFeedReturns_(lineFeedReturns),
      regionBottom_(rows),
      cells_(static_cast<size_t>(columns) * static_cast<size_t>(rows)) {}

// Columns and rows count from 1 and are not range-checked; on 80 columns, column 3 of row 2 is
// index 82.
ModelCell& TerminalModel::cell(int column, int row) {
  return cells_[static_cast<size_t>(row - 1) * static_cast<size_t>(columns_) +
                static_cast<size_t>(column - 1)];
}

const ModelCell& TerminalModel::cell(int column, int row) const {
  return cells_[static_cast<size_t>(row - 1) * static_cast<size_t>(columns_) +
                static_cast<size_t>(column - 1)];
}

void TerminalModel::setScrollRegion(int top, int bottom) {
  regionTop_ = top;
  regionBottom_ = bottom;
}

// Fields count from 0, and an empty or absent one gives the fallback: in "5;;7", index 1 and index
// 3 both do.
int TerminalModel::number(std::string_view parameters, size_t index, int fallback) const {
  size_t start = 0;
  for (size_t i = 0; i < index; ++i) {
    start = parameters.find(';', start);
    if (start == std::string_view::npos) return fallback;
    ++start;
  }
  // For the last field find() returns npos, and substr() cuts the oversized length to what is
  // left.
  const std::string_view field = parameters.substr(start, parameters.find(';', start) - start);
  return field.empty() ? fallback : std::atoi(std::string(field).c_str());
}

// A line feed at the bottom of the scroll region scrolls it; the new row takes the background.
void TerminalModel::lineFeed(bool toColumnOne) {
  pendingWrap = false;
  if (toColumnOne) cursorColumn = 1;
  // Only the region's bottom row scrolls; a cursor below the region moves down and stops at the
  // last screen row.
  if (cursorRow != regionBottom_) {
    cursorRow = std::min(cursorRow + 1, rows_);
    return;
  }
  ++scrolls;
  scrollUp(regionTop_, regionBottom_, 1, ModelCell{U' ', Rendition{-1, rendition.background}});
}

void TerminalModel::scrollUp(int top, int bottom, int count, const ModelCell& blank) {
  const auto row = [this](int y) { return cells_.begin() + static_cast<std::ptrdiff_t>(y - 1) * columns_; };
  // For rows 2 to 5 and a count of 1, three rows are kept: 3 to 5 move to 2 to 4 and row 5 is
  // blanked. A count beyond the region's height keeps none and blanks it all.
  const int kept = std::max(bottom - top + 1 - count, 0);
  std::copy(row(bottom + 1 - kept), row(bottom + 1), row(top));
  std::fill(row(top + kept), row(bottom + 1), blank);
}

// A character after the last column first wraps to the next line, as terminals do.
void TerminalModel::print(char32_t glyph) {
  if (pendingWrap) lineFeed(true);
  cell(cursorColumn, cursorRow) = ModelCell{glyph, rendition};
  if (cursorColumn == columns_) {
    // The cursor stays on the last column, so filling the bottom right cell does not scroll yet.
    pendingWrap = true;
  } else {
    ++cursorColumn;
  }
}

bool TerminalModel::selectRendition(std::string_view parameters, Rendition& target) {
  // Empty parameters still make one field, which reads as 0, so ESC[m resets like ESC[0m.
  // "0;1;37;44" resets, then sets bold, foreground 7 and background 4.
  const size_t fields = 1 + static_cast<size_t>(std::count(parameters.begin(), parameters.end(), ';'));
  for (size_t i = 0; i < fields; ++i) {
    const int value = number(parameters, i, 0);
    if (value == 0) {
      target = Rendition{};
    } else if (value == 1) {
      target.bold = true;
    } else if (value == 5) {
      target.blink = true;
    } else if (value == 7) {
      target.reverse = true;
    } else if (value >= 30 && value <= 37) {
      target.foreground = value - 30;
    } else if (value >= 90 && value <= 97) {
      // The bright colours follow the first eight: 90 becomes 8 and 97 becomes 15.
      target.foreground = value - 90 + 8;
    } else if (value >= 40 && value <= 47) {
      target.background = value - 40;
    } else {
      // Fields before the unknown one have already taken effect.
      error_ = "SGR " + std::to_string(value);
      return false;
    }
  }
  return true;
}

bool TerminalModel::control(std::string_view parameters, char final) {
  switch (final) {
    case 'm':
      return selectRendition(parameters, rendition);
    case 'H':
      // Absent parameters mean 1, so a bare ESC[H goes to the top left; positions off the screen
      // are pulled to its edge.
      cursorRow = std::clamp(number(parameters, 0, 1), 1, rows_);
      cursorColumn = std::clamp(number(parameters, 1, 1), 1, columns_);
      pendingWrap = false;
      return true;
    case 'C':
      cursorColumn = std::min(cursorColumn + std::max(number(parameters, 0, 1), 1), columns_);
      pendingWrap = false;
      return true;
    case 'K':
      // Only erasing from the cursor to the line's end is modelled; other forms leave the switch
      // and are reported as errors.
      if (!parameters.empty() && parameters != "0") break;
      for (int x = cursorColumn; x <= columns_; ++x)
        cell(x, cursorRow) = ModelCell{U' ', Rendition{-1, rendition.background}};
      pendingWrap = false;
      return true;
    case 'r':
      regionTop_ = std::clamp(number(parameters, 0, 1), 1, rows_);
      // The new top is the lower bound here, so it has to be set first.
      regionBottom_ = std::clamp(number(parameters, 1, rows_), regionTop_, rows_);
      cursorColumn = 1;
      cursorRow = 1;
      pendingWrap = false;
      return true;
    default:
      break;
  }
  error_ = "CSI " + std::string(parameters) + final;
  return false;
}

// Bytes before a failure stay applied. A sequence must be complete within one call, as no partial
// input is carried over.
bool TerminalModel::feed(std::string_view bytes) {
  while (!bytes.empty()) {
    const char c = bytes.front();
    if (c == '\r' || c == '\n' || c == '\a' || c == '\b') {
      if (c == '\r') {
        cursorColumn = 1;
        pendingWrap = false;
      } else if (c == '\n') {
        lineFeed(lineFeedReturns_);
      } else if (c == '\b') {
        // Terminals differ on a backspace while the cursor waits to wrap.
        if (pendingWrap) {
          error_ = "backspace in the last column";
          return false;
        }
        cursorColumn = std::max(cursorColumn - 1, 1);
      }
      bytes.remove_prefix(1);
    } else if (c == '\x1b' && bytes.size() >= 2 && (bytes[1] == '7' || bytes[1] == '8')) {
      if (bytes[1] == '7') {
        // The pending wrap is saved too, so a restored cursor at the right edge still wraps before
        // the next character.
        saved_ = Saved{cursorColumn, cursorRow, pendingWrap, rendition};
      } else {
        cursorColumn = saved_.column;
        cursorRow = saved_.row;
        pendingWrap = saved_.pendingWrap;
        rendition = saved_.rendition;
      }
      bytes.remove_prefix(2);
    } else if (c == '\x1b' && bytes.size() >= 2 && bytes[1] == '[') {
      size_t end = 2;
      while (end < bytes.size() && ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';')) ++end;
      if (end == bytes.size() || !control(bytes.substr(2, end - 2), bytes[end])) {
        // control() names its own errors, so an empty error_ here means the bytes ran out before a
        // final character.
        if (error_.empty()) error_ = "unfinished sequence";
        return false;
      }
      bytes.remove_prefix(end + 1);
    } else {
      const DecodedUtf8 decoded = decodeUtf8(bytes);
      // Undecodable bytes and control characters not handled above, a lone ESC among them, are
      // refused.
      if (decoded.length == 0 || decoded.codePoint < 0x20) {
        error_ = "byte " + std::to_string(static_cast<unsigned char>(c));
        return false;
      }
      print(decoded.codePoint);
      bytes.remove_prefix(decoded.length);
    }
  }
  return true;
}

Rendition TerminalModel::renditionOf(std::string_view sgr, bool& ok) {
  TerminalModel scratch(1, 1, false);
  // On a one-column screen a printed character leaves pendingWrap set, which shows that the bytes
  // did more than select a rendition.
  ok = scratch.feed(sgr) && scratch.cursorColumn == 1 && !scratch.pendingWrap;
  return scratch.rendition;
}

}  // namespace dirka
