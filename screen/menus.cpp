#include "screen/menus.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "core/settings.h"
#include "core/settings_save.h"
#include "core/visible_text.h"
#include "platform/platform.h"
#include "screen/prompts.h"
#include "screen/screen_lines.h"
#include "screen/text_screen.h"

namespace dirka {

namespace {

// Row 3 holds at most one screen row; a longer path keeps its end, where the program's name is.
constexpr size_t PathRowWidth = 80;

// A script's keys answer the first questions and the end of its input answers Enter to the rest.
// An input that ended before it gave a single key is no script: nobody answers, so no question
// after the first is asked and nothing is saved.
bool nobodyAnswers() {
  const Console& c = console();
  return c.inputEnded() && !c.inputGaveKeys();
}

// The field's new value, or its value as it was when nobody answers.
uint8_t yesNo(uint8_t value, std::string_view text) {
  return nobodyAnswers() ? value : promptYesNo(value, text);
}

int16_t number(int16_t value, std::string_view text, int digits, int column, int bound) {
  return nobodyAnswers() ? value : promptNumber(value, text, digits, column, bound);
}

std::string pathForRow(const std::string& path) {
  return path.size() > PathRowWidth ? path.substr(path.size() - PathRowWidth) : path;
}

// A save into the user's settings file says where it went, on the line where a failure is told.
MenuOutcome saveSettingsBlock(std::string_view programName, const SettingsRecord& block) {
  if (nobodyAnswers()) return MenuOutcome::InputEnded;
  const SettingsSaved saved = saveSettings(programName, block);
  if (!saved.error.ok()) {
    writeScreenLine("Error writing to Executable File!");
    return MenuOutcome::SaveFailed;
  }
  if (!saved.shownPath.empty()) writeScreenLine("Saved in " + process().dosPathText(saved.shownPath));
  return MenuOutcome::Saved;
}

void showSetupHeading(const Colours& colours) {
  console().clearScreen();
  // Host text like any other: one code page 437 byte for each character, so that the cut and the
  // centring count characters.
  const std::string path = visibleText(process().dosPathText(findOwnExePath()));
  centreTitle(1, " DIRKA-QX  REROD  SETUP ", colours);
  newLine();
  newLine();
  centreText(console().cursorRow(), pathForRow(path), 12, 0);
  newLine();
  newLine();
  centreTitle(console().cursorRow(),
              " Enter a NUMBER or [Y/N] as appropriate -  or <space> for  'No Change' ", colours);
  newLine();
  newLine();
}

// Each conditional question reads the value the question before it has just stored.
void askSetupQuestions(SettingsRecord& block) {
  block.displayFormat = number(block.displayFormat,
                               " Display   .......... (1  2  3  or  5)   (4 = AUTO)   (6 = Summary only)\r\n"
                               " Your choice ?  ",
                               1, 17, 6);
  block.sortKey = number(block.sortKey,
                         " Sort Type .......... (1-name 2-size 3-date 4-extn 5-none 6-attr 7-time)\r\n"
                         " Your choice ?  ",
                         1, 17, 7);
  if (block.sortKey != codeOf(SortKey::None))
    block.forwardOrder = yesNo(block.forwardOrder, " Forward Sort Order      [Y/N]  ?   ");
  block.pauseEachScreen = yesNo(block.pauseEachScreen, " Pause Automatically     [Y/N]  ?   ");
  block.showNotice = yesNo(block.showNotice, " Show Copyright Notice   [Y/N]  ?   ");
  block.clearScreenFirst = yesNo(block.clearScreenFirst, " Clear Screen First      [Y/N]  ?   ");
  block.includeHidden = yesNo(block.includeHidden, " Include Hidden Files    [Y/N]  ?   ");
  block.includeDirectories = yesNo(block.includeDirectories, " Include Directories     [Y/N]  ?   ");
  if (block.includeDirectories != 0) {
    block.directoryColourOffset =
        number(block.directoryColourOffset, " Directory Color Offset  [0..8] ?   ", 1, 37, 8);
  }
  block.summaryColourOffset =
      number(block.summaryColourOffset, " Summary Color Offset    [0..7] ?   ", 1, 37, 7);
  block.upperCaseNames = yesNo(block.upperCaseNames, " UPPER Case File NAMES   [Y/N]  ?   ");
  if (block.upperCaseNames == 0)
    block.initialCapital = yesNo(block.initialCapital, " Initial Letter UPCASE   [Y/N]  ?   ");
  block.upperCaseExtensions = yesNo(block.upperCaseExtensions, " UPPER Case  EXTENSIONS  [Y/N]  ?   ");
  block.dividerLines = yesNo(block.dividerLines, " Visible Divider Lines   [Y/N]  ?   ");
  block.showSortType = yesNo(block.showSortType, " Show SORT Type          [Y/N]  ?   ");
}

// Drawn over whatever the screen shows there: only the frame and its three texts are written.
Guard showReviewBox(const ScreenFacts& screen) {
  if (drawBox(44, 15, 66, 19, 2, 8, screen.lastRow) == Guard::OffScreen) return Guard::OffScreen;
  writeAt(45, 16, " Review your choices ", 15, 0);
  writeAt(45, 17, "  Type  N  to  REDO  ", 12, 0);
  writeAt(45, 18, " Any  other key ends ", 15, 0);
  return Guard::Passed;
}

}  // namespace

MenuOutcome runSetupMenu(const MenuFacts& facts, SettingsRecord& block) {
  for (;;) {
    showSetupHeading(facts.colours);
    askSetupQuestions(block);
    const MenuOutcome outcome = saveSettingsBlock(facts.programName, block);
    if (outcome != MenuOutcome::Saved) return outcome;
    tone(300, 600);  // the block is saved
    if (showReviewBox(facts.screen) == Guard::OffScreen) return MenuOutcome::OffScreen;
    // The review's key comes after the save: the end of the input answers it as any key but N.
    if (readAnswer(AnswerYesNo) != 'N') return outcome;
  }
}

MenuOutcome runAlarmMenu(const MenuFacts& facts, SettingsRecord& block) {
  console().clearScreen();
  centreTitle(1, " ALARM Setup Options ", facts.colours);
  newLine();
  newLine();
  block.wasteThreshold = number(block.wasteThreshold, " Input  WASTE  Warning Threshold %  ", 2, 37, 9);
  block.freeThreshold = number(block.freeThreshold, " Input  FREE   Warning Threshold %  ", 2, 37, 9);
  block.alarmSound = yesNo(block.alarmSound, " Alarm SOUND ON            Y/N ?    ");
  block.snowCheck = yesNo(block.snowCheck, " SNOW CHECKING for Video   Y/N ?    ");
  return saveSettingsBlock(facts.programName, block);
}

}  // namespace dirka
