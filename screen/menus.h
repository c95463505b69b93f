#pragma once
// The setup and alarm menus that edit a run's settings block and save it (into the executable or the
// user's settings file). The run takes its working settings from the block again afterwards; a menu
// that saved nothing says why and returns so, and the run ends there.

#include <string_view>

#include "core/settings.h"
#include "screen/colours.h"
#include "screen/text_screen.h"

namespace dirka {

/// What the menus draw with, and the program whose settings they save.
struct MenuFacts {
  Colours colours;
  ScreenFacts screen;
  std::string_view programName;
};

/// How a menu ended: its answers saved, nothing saved because its input ended before it gave a
/// single key (a menu nobody answered), a failed save (shown on the screen), or a frame that began
/// off the screen (the drawing guard: nothing more is drawn).
enum class MenuOutcome { Saved, InputEnded, SaveFailed, OffScreen };

/// Asks the setup questions into the block, saves it and shows the review box, again while the
/// review gets N.
MenuOutcome runSetupMenu(const MenuFacts& facts, SettingsRecord& block);
/// Asks the alarm questions into the block and saves it.
MenuOutcome runAlarmMenu(const MenuFacts& facts, SettingsRecord& block);

}  // namespace dirka
