#include "core/command_line.h"

#include <vector>

#include "core/error_report.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/user_settings.h"
#include "dirdata/path_analysis.h"
#include "listing/channels.h"
#include "platform/platform.h"
#include "screen/menus.h"

namespace dirka {

bool Redirected = false;
std::string DeviceName;

void applyOptionLetters(std::string_view argument) {
  WorkingSettingsRecord& w = WorkingSettings;
  for (char raw : argument) {
    switch (upperCaseChar(raw)) {
      case '?':
      case 'H':
        showHelpScreen();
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
        SetupRequested = true;
        break;
      case 'X':
        runAlarmMenu();
        break;
      case '1':
      case '2':
      case '3':
      case '4':
      case '5':
        w.displayFormat = static_cast<int16_t>(raw - '0');
        break;
      case '6':
        w.displayFormat = DisplayFormat::SummaryOnly;
        break;
      default:
        break;
    }
  }
}

void parseCommandLine() {
  const std::vector<std::string> words = process().arguments();
  const size_t n = words.size();
  bool pathSeen = false;
  size_t i = 1;
  do {
    // Device names and paths are kept whole: a cut name would create, empty or list something
    // other than what was asked for. Option letters past the 64th are ignored.
    const std::string a = i <= n ? words[i - 1] : std::string();
    if (a == SettingsWord) showEffectiveSettings();
    if (!a.empty() && a[0] == '}') {
      DeviceName = a.substr(1);
      Redirected = true;
    } else {
      Redirected = false;
      if (!a.empty() && (a[0] == '/' || a[0] == '-')) {
        applyOptionLetters(bounded(a, 64));
      } else {
        PathArgument = process().dosPathText(a);
        analysePath();
        pathSeen = true;
      }
    }
    ++i;
  } while (i <= n);

  openReportChannel();
  if (!pathSeen) {
    PathArgument.clear();
    analysePath();
  }
  if (SetupRequested) runSetupMenu();
}

}  // namespace dirka
