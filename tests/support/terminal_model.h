#pragma once
// A small ANSI terminal for tests of the bytes sent to one: a screen of characters with their
// rendition, the cursor with the pending wrap after the last column, a scroll region, SGR, CUP,
// CUF, EL, CR, BS and LF (with or without the carriage return a tty's output processing adds),
// DECSC and DECRC. Any other byte or sequence is an error the tests report, and so is a backspace
// while the cursor waits to wrap, which terminals treat differently.

#include <string>
#include <string_view>
#include <vector>

namespace dirka {

struct Rendition {
  int foreground = -1;  // -1: the terminal's default; 0..15 the ANSI colours, bright from 8
  int background = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const Rendition&) const = default;
};

struct ModelCell {
  char32_t glyph = U' ';
  Rendition rendition;
  bool operator==(const ModelCell&) const = default;
};

class TerminalModel {
public:
  /// `lineFeedReturns`: a line feed also moves to column 1, as a tty with ONLCR makes it.
  TerminalModel(int columns, int rows, bool lineFeedReturns);

  /// Carries out the bytes; false, with the reason in error(), at the first one it does not know.
  bool feed(std::string_view bytes);
  const std::string& error() const { return error_; }

  /// The rendition an SGR sequence gives after a reset; `ok` false when the sequence is not one.
  static Rendition renditionOf(std::string_view sgr, bool& ok);

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  ModelCell& cell(int column, int row);
  const ModelCell& cell(int column, int row) const;
  void setScrollRegion(int top, int bottom);
  /// Moves rows `top` to `bottom` up by `count`, filling the rows freed at the bottom with `blank`.
  void scrollUp(int top, int bottom, int count, const ModelCell& blank);

  int cursorColumn = 1;
  int cursorRow = 1;
  bool pendingWrap = false;
  Rendition rendition;
  int scrolls = 0;  // of the scroll region, by line feeds at its bottom

private:
  bool control(std::string_view parameters, char final);
  bool selectRendition(std::string_view parameters, Rendition& target);
  void print(char32_t glyph);
  void lineFeed(bool toColumnOne);
  int number(std::string_view parameters, size_t index, int fallback) const;

  int columns_;
  int rows_;
  bool lineFeedReturns_;
  int regionTop_ = 1;
  int regionBottom_;
  std::vector<ModelCell> cells_;
  struct Saved {
    int column = 1;
    int row = 1;
    bool pendingWrap = false;
    Rendition rendition;
  } saved_;
  std::string error_;
};

}  // namespace dirka
