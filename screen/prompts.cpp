#include "screen/prompts.h"

namespace dirka {

size_t YesNoTarget = 0;
size_t NumberTarget = 0;

// Placeholders until the prompts land.
char readAnswer(int) { return NoChange; }
void promptYesNo(std::string_view) {}
void promptNumber(std::string_view, int, int, int) {}

}  // namespace dirka
