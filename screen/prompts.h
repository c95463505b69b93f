#pragma once
// Question lines of the menus: yes/no and number answers edited in place.

#include <cstddef>
#include <string_view>

namespace dirka {

constexpr int AnswerYesNo = 10;
constexpr char NoChange = '!';

/// Moves the console's cursor to the start of the next row (a carriage return and a line feed).
void newLine();
char readAnswer(int bound);
/// Asks for the yes/no field at byte offset yesNoTarget of the settings block.
void promptYesNo(size_t yesNoTarget, std::string_view text);
/// Asks for the two-byte number field at byte offset numberTarget of the settings block.
void promptNumber(size_t numberTarget, std::string_view text, int digits, int column, int bound);

}  // namespace dirka
