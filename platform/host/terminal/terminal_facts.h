#pragma once
// What a run knows of its terminal, read once at start-up into one value, and how the screen is
// shown from those facts: drawn with escape sequences, or written as plain lines.

#include <string>

#include "platform/host/terminal/terminal_session.h"

namespace dirka {

struct TerminalFacts {
  bool outputIsTerminal = false;
  bool inputIsTerminal = false;
  /// The TERM variable, empty when it is unset.
  std::string term;
  /// NO_COLOR is set.
  bool noColour = false;
  /// The window of the terminal on standard output.
  TerminalSize size;
};

/// The facts of this process: its standard streams, its environment and its window.
TerminalFacts readTerminalFacts();

struct ScreenChoice {
  /// The screen is drawn on the terminal; otherwise it is written as plain lines.
  bool drawn = false;
  /// The colour adapter's video mode; false gives the monochrome one.
  bool colour = false;
  /// Why a terminal that takes escape sequences gets plain lines, for standard error; or empty.
  std::string note;
};

/// A terminal narrower than the screen gets the plain lines of a dumb terminal, in monochrome as
/// that one does, since a drawn row would be cut at its right edge. The height does not count.
ScreenChoice chooseScreen(const TerminalFacts& facts);

/// True when a terminal `columns` wide holds every column of the screen.
bool screenFits(int columns);
/// The line for standard error that says why a terminal `columns` wide gets plain lines.
std::string narrowTerminalNote(int columns);

}  // namespace dirka
