#include "listing/build_pieces.h"
#include "listing/layouts.h"

namespace dirka {

// Placeholders until the column layouts land.
void acrossListTwoColumns() { listOnePerLine(); }
void acrossListThreeColumns() { listOnePerLine(); }
void acrossListFiveColumns() { listOnePerLine(); }

}  // namespace dirka
