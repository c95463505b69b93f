#include "core/command_line.h"

#include <cstdio>
#include <vector>

#include "core/error_report.h"
#include "core/option_letters.h"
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

std::optional<char> firstUnknownLetter(std::string_view group) {
  for (const char c : group) {
    if (c != '/' && c != '-' && OptionLetters.find(upperCaseChar(c)) == std::string_view::npos) return c;
  }
  return std::nullopt;
}

bool isHostPathArgument(std::string_view argument) {
  if (argument.empty() || argument[0] != '/') return false;
  if (argument == "/") return true;
  const HostPaths& paths = hostPaths();
  if (paths.hostPathKind(argument) != HostPathKind::Missing) return true;
  const size_t last = argument.rfind('/');
  return last > 0 && paths.hostPathKind(argument.substr(0, last)) == HostPathKind::Directory;
}

namespace {

// The letter as typed when it is printable ASCII, else its byte value, so that the message never
// carries a control code or a piece of a UTF-8 character.
std::string shownLetter(char letter) {
  const auto code = static_cast<unsigned char>(letter);
  if (code > 32 && code < 127) return std::string(1, letter);
  char hex[8];
  std::snprintf(hex, sizeof hex, "\\x%02X", code);
  return hex;
}

}  // namespace

void parseCommandLine() {
  const std::vector<std::string> words = process().arguments();
  const size_t n = words.size();
  bool pathSeen = false;
  bool unknownNamed = false;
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
      const bool hostPath = isHostPathArgument(a);
      if (a == HelpWord) {
        showHelpScreen(0);  // asked for the GNU way: an answer, not a failed run
      } else if (!hostPath && !a.empty() && (a[0] == '/' || a[0] == '-')) {
        const std::string group = bounded(a, 64);
        // Named before the letters act, since one of them may end the run.
        const std::optional<char> unknown = firstUnknownLetter(group);
        if (unknown && !unknownNamed) {
          const std::string name = programFileName();
          process().warn(name + ": option letter " + shownLetter(*unknown) + " is not known (see " + name +
                         " /H)");
          unknownNamed = true;
        }
        applyOptionLetters(group);
      } else {
        // Drive C: is the host root, so a host path is that path on C:.
        PathArgument = process().dosPathText(hostPath ? "C:" + a : a);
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
