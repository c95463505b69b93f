#pragma once
// The character codes of the keys the program answers to, as a console's readKey gives them.

namespace dirka {

namespace KeyCode {
constexpr int Backspace = 8;
constexpr int Enter = 13;
constexpr int Esc = 27;
}  // namespace KeyCode

}  // namespace dirka
