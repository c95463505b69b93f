/*
 * Gathers the state of the streams, environment and window into a value that chooseScreen then
 * judges, first by escape support, then by width.
 */
#include "platform/host/terminal/terminal_facts.h"

#include <cstdlib>

#include "platform/cell_grid.h"
#include "platform/host/terminal/terminal_colours.h"

namespace dirka {

TerminalFacts readTerminalFacts() {
  TerminalFacts facts;
  facts.outputIsTerminal = outputIsTerminal();
  facts.inputIsTerminal = inputIsTerminal();
  const char* term = std::getenv("TERM");
  // A std::string must not be built from null, so an unset TERM becomes empty.
  facts.term = term != nullptr ? term : "";
  // Presence alone counts, even with an empty value.
  facts.noColour = std::getenv("NO_COLOR") != nullptr;
  facts.size = terminalSize();
  return facts;
}

bool screenFits(int columns) { return columns >= CellGrid::Columns; }

std::string narrowTerminalNote(int columns) {
  return "dirka: the terminal is " + std::to_string(columns) + " columns wide; the screen needs " +
         std::to_string(CellGrid::Columns) + ", so plain lines are written";
}

ScreenChoice chooseScreen(const TerminalFacts& facts) {
  ScreenChoice choice;
  const bool escapes = facts.outputIsTerminal && terminalTakesEscapes(facts.term.c_str());
  const bool narrow = escapes && !screenFits(facts.size.columns);
  choice.drawn = escapes && !narrow;
  if (narrow) choice.note = narrowTerminalNote(facts.size.columns);
  // Output to a file or pipe keeps the colour mode unless NO_COLOR is set or TERM is "dumb": the
  // last test applies to terminals only.
  const bool monochrome = facts.noColour || facts.term == "dumb" || narrow ||
                          (facts.outputIsTerminal && !terminalHasColours(facts.term.c_str()));
  choice.colour = !monochrome;
  return choice;
}

}  // namespace dirka
