#pragma once
// Terminal bytes made readable in test expectations: ESC as "\e", BEL as "\a", LF as "\n",
// CR as "\r", BS as "\b".

#include <string>
#include <string_view>

namespace dirka {

std::string readableEscapes(std::string_view bytes);

}  // namespace dirka
