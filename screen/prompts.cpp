#include "screen/prompts.h"

#include <cstdint>
#include <string>

#include "core/settings.h"
#include "core/text.h"
#include "platform/platform.h"
#include "screen/text_screen.h"

namespace dirka {

namespace {

constexpr uint8_t ShownForeground = 12;
constexpr uint8_t ShownBackground = 0;

int16_t numberValue(size_t numberTarget) {
  const uint8_t* bytes = settingsBlockBytes() + numberTarget;
  return static_cast<int16_t>(bytes[0] | (bytes[1] << 8));
}

void setNumberValue(size_t numberTarget, int value) {
  uint8_t* bytes = settingsBlockBytes() + numberTarget;
  bytes[0] = static_cast<uint8_t>(value & 0xFF);
  bytes[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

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
void readTwoDigits(size_t numberTarget, int bound, int16_t value, const std::string& shown) {
  Console& c = console();
  char first = shown[0];
  char second = value > 9 ? shown[1] : ' ';
  bool toSecond = false;
  for (;;) {
    const char answer = readAnswer(bound);
    if (answer == NoChange) break;
    c.writeText(std::string(1, answer));
    if (toSecond) {
      c.writeText("\b\b");
      second = answer;
    } else {
      first = answer;
    }
    toSecond = !toSecond;
    setNumberValue(numberTarget, twoDigitValue(first, second));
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

void promptYesNo(size_t yesNoTarget, std::string_view text) {
  Console& c = console();
  uint8_t& yesNoByte = settingsBlockBytes()[yesNoTarget];
  newLine();
  c.writeText(text);
  c.writeText(yesNoByte != 0 ? "Y\b" : "N\b");
  invertField(1);
  const char answer = readAnswer(AnswerYesNo);
  if (answer == 'Y') yesNoByte = 1;
  if (answer == 'N') yesNoByte = 0;
  writeAt(c.cursorColumn() - 1, c.cursorRow(), yesNoByte != 0 ? " Y " : " N ", ShownForeground,
          ShownBackground);
  newLine();
}

void promptNumber(size_t numberTarget, std::string_view text, int digits, int column, int bound) {
  Console& c = console();
  newLine();
  c.writeText(text);
  const int16_t value = numberValue(numberTarget);
  const std::string shown = std::to_string(value);
  c.writeText(shown);
  c.writeText(value > 9 ? "\b\b" : "\b");
  invertField(digits);
  if (digits == 1) {
    const char answer = readAnswer(bound);
    if (answer != NoChange) setNumberValue(numberTarget, answer - '0');
  } else {
    readTwoDigits(numberTarget, bound, value, shown);
  }
  std::string result = std::to_string(numberValue(numberTarget));
  if (result.size() < 2) result.insert(0, 1, ' ');
  writeAt(column - 1, c.cursorRow(), " " + result + " ", ShownForeground, ShownBackground);
  newLine();
}

}  // namespace dirka
