#pragma once
// Question lines of the menus: yes/no and number answers edited in place.

#include <cstddef>
#include <string_view>

namespace dirka {

constexpr int AnswerYesNo = 10;
constexpr char NoChange = '!';

/// Byte offsets into the settings block of the fields the next prompts edit.
extern size_t YesNoTarget;
extern size_t NumberTarget;

/// Moves the console's cursor to the start of the next row (a carriage return and a line feed).
void newLine();
char readAnswer(int bound);
void promptYesNo(std::string_view text);
void promptNumber(std::string_view text, int digits, int column, int bound);

}  // namespace dirka
