#include "screen/prompts.h"

#include <cstdint>
#include <string>

#include "core/text.h"
#include "platform/platform.h"
#include "screen/text_screen.h"

namespace dirka {

namespace {

constexpr uint8_t ShownForeground = 12;
constexpr uint8_t ShownBackground = 0;

// The value of a two-digit field. A blank second column (a one-digit value whose second column
// the user has not typed into yet) leaves the first digit standing alone, so the stored value is
// always what the field shows.
int twoDigitValue(char first, char second) {
  if (second == ' ') return first - '0';
  return (first - '0') * 10 + (second - '0');
}

// Digits alternate between the field's two columns until a refused key ends the entry. The
// columns start as the field shows the current value: its two digits, or a one-digit value and a
// blank, so ending after a single typed digit stores what is then on screen.
int16_t readTwoDigits(int bound, int16_t value, const std::string& shown) {
  Console& c = console();
  char first = shown[0];
  char second = value > 9 ? shown[1] : ' ';
  bool toSecond = false;
  for (;;) {
    const char answer = readAnswer(bound);
    if (answer == NoChange) return value;
    c.writeText(std::string(1, answer));
    if (toSecond) {
      c.writeText("\b\b");
      second = answer;
    } else {
      first = answer;
    }
    toSecond = !toSecond;
    value = static_cast<int16_t>(twoDigitValue(first, second));
  }
}

}  // namespace

void newLine() { console().writeText("\r\n"); }

char readAnswer(int bound) {
  const char key = upperCaseChar(static_cast<char>(readKeyCode()));
  if (bound == AnswerYesNo) return (key == 'Y' || key == 'N') ? key : NoChange;
  const int digit = static_cast<unsigned char>(key) - '0';
  if (digit < 0 || digit > bound) return NoChange;
  if (bound == 6 && key == '0') return NoChange;
  return key;
}

uint8_t promptYesNo(uint8_t value, std::string_view text) {
  Console& c = console();
  newLine();
  c.writeText(text);
  c.writeText(value != 0 ? "Y\b" : "N\b");
  invertField(1);
  const char answer = readAnswer(AnswerYesNo);
  if (answer == 'Y') value = 1;
  if (answer == 'N') value = 0;
  writeAt(c.cursorColumn() - 1, c.cursorRow(), value != 0 ? " Y " : " N ", ShownForeground, ShownBackground);
  newLine();
  return value;
}

int16_t promptNumber(int16_t value, std::string_view text, int digits, int column, int bound) {
  Console& c = console();
  newLine();
  c.writeText(text);
  const std::string shown = std::to_string(value);
  c.writeText(shown);
  c.writeText(value > 9 ? "\b\b" : "\b");
  invertField(digits);
  int16_t answered = value;
  if (digits == 1) {
    const char answer = readAnswer(bound);
    if (answer != NoChange) answered = static_cast<int16_t>(answer - '0');
  } else {
    answered = readTwoDigits(bound, value, shown);
  }
  std::string result = std::to_string(answered);
  if (result.size() < 2) result.insert(0, 1, ' ');
  writeAt(column - 1, c.cursorRow(), " " + result + " ", ShownForeground, ShownBackground);
  newLine();
  return answered;
}

}  // namespace dirka
