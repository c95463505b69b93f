#pragma once
// The key codes the program answers to.

namespace dirka {

namespace KeyCode {
constexpr int Backspace = 8;
constexpr int Enter = 13;
constexpr int Esc = 27;
}  // namespace KeyCode

}  // namespace dirka
