#pragma once
// Direct writes into the cells of the text screen, the screen geometry found at start-up, the
// warning beep and the key read.

#include <cstdint>
#include <string_view>

#include "screen/colours.h"

namespace dirka {

/// What the screen is, found once at start-up.
struct ScreenFacts {
  bool colourAdapter = true;
  /// The last screen row, counted from 0.
  int lastRow = 24;
  /// The lines of a listing page: four rows fewer than the screen has.
  int pageLength = 20;
};

ScreenFacts detectVideo();
/// Sounds one tone: speaker off, the tone on, the wait, speaker off again.
void tone(int hertz, int milliseconds);
void beep();
/// Writes the text from cell (x, y) rightwards, then moves the cursor to column x + length of the
/// cursor's own row (it stays when that is beyond column 80).
void writeAt(int x, int y, std::string_view text, uint8_t foreground, uint8_t background);
void centreText(int y, std::string_view text, uint8_t foreground, uint8_t background);
/// Centres a title in the screen's own colours reversed (the foreground without its bright bit).
void centreTitle(int y, std::string_view text, const Colours& colours);
/// The column where centreText starts a text of this length.
int centredColumn(int length);
void fillAcross(int x, int y, int count, uint8_t foreground, uint8_t background, uint8_t character);
/// The drawing guard: a column that begins off the screen is not drawn, and the run that asked for
/// it ends (with exit code 3).
enum class Guard { Passed, OffScreen };
/// Draws nothing and returns OffScreen when the start cell is off the screen's top or the bottom of
/// a screen whose last row (counted from 0) is lastRow.
[[nodiscard]] Guard fillDown(int x, int y, int count, uint8_t foreground, uint8_t background,
                             uint8_t character, int lastRow);
/// A frame of double lines; a rectangle off the screen or too small is refused silently (Passed).
/// Returns OffScreen, with the rest of the frame left undrawn, when a side trips the guard.
[[nodiscard]] Guard drawBox(int left, int top, int right, int bottom, uint8_t foreground, uint8_t background,
                            int lastRow);
void invertField(int count);
int readKeyCode();

inline uint8_t makeAttribute(uint8_t foreground, uint8_t background) {
  return static_cast<uint8_t>(foreground + 16 * background);
}

}  // namespace dirka
