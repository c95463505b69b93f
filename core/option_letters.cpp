/*
 * Turns one option character into either a change to the working settings or a request the caller
 * must carry out, such as the help screen or a menu.
 */
#include "core/option_letters.h"

#include "core/text.h"

namespace dirka {

OptionAction applyOptionLetter(char letter, WorkingSettingsRecord& w) {
  switch (upperCaseChar(letter)) {
    case '?':
    case 'H':
      return OptionAction::HelpScreen;
    case 'N':
      w.sortKey = SortKey::Name;
      break;
    case 'S':
      w.sortKey = SortKey::Size;
      break;
    case 'D':
      w.sortKey = SortKey::Date;
      break;
    case 'E':
      w.sortKey = SortKey::Extension;
      break;
    case 'O':
      w.sortKey = SortKey::None;
      break;
    case 'A':
      w.sortKey = SortKey::Attribute;
      break;
    case 'T':
      w.sortKey = SortKey::Time;
      break;
    case 'P':
      w.pauseEachScreen = !w.pauseEachScreen;
      break;
    case 'C':
      w.clearScreenFirst = !w.clearScreenFirst;
      break;
    case 'I':
      w.showNotice = !w.showNotice;
      break;
    case 'R':
      w.forwardOrder = !w.forwardOrder;
      break;
    case 'K':
      return OptionAction::SetupMenu;
    case 'X':
      return OptionAction::AlarmMenu;
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
      // The digit's distance from '0' is the format code: '3' gives 3.
      w.displayFormat = DisplayFormat{static_cast<int16_t>(letter - '0')};
      break;
    case '6':
      w.displayFormat = DisplayFormat::SummaryOnly;
      break;
    default:
      break;
  }
  return OptionAction::None;
}

}  // namespace dirka
