#include "listing/build_pieces.h"
#include "listing/layouts.h"

namespace dirka {

// Placeholders until the column layouts land.
void downListTwoColumns() { listOnePerLine(); }
void downListThreeColumns() { listOnePerLine(); }
void downListFiveColumns() { listOnePerLine(); }

}  // namespace dirka
