#pragma once
// Question lines of the menus: a yes/no or number field shown, edited in place on the screen and
// returned with its new value.

#include <cstdint>
#include <string_view>

namespace dirka {

constexpr int AnswerYesNo = 10;
constexpr char NoChange = '!';

/// Moves the console's cursor to the start of the next row (a carriage return and a line feed).
void newLine();
char readAnswer(int bound);
/// Asks the yes/no question with the field's value shown and returns the field's new value: 1 for
/// Y, 0 for N, the value as it was for any other key.
uint8_t promptYesNo(uint8_t value, std::string_view text);
/// Asks for a number field with its value shown and returns the field's new value.
int16_t promptNumber(int16_t value, std::string_view text, int digits, int column, int bound);

}  // namespace dirka
