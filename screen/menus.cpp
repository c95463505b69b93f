#include "screen/menus.h"

#include "core/settings.h"

namespace dirka {

// Placeholders until the menus land.
void runSetupMenu() { loadWorkingSettings(); }
void runAlarmMenu() { loadWorkingSettings(); }

}  // namespace dirka
