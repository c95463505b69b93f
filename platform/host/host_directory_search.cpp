#include "platform/host/host_directory_search.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dos_match.h"
#include "platform/host/dos_time.h"
#include "platform/host/short_names.h"

namespace dirka {

namespace {

struct HostEntry {
  std::string hostName;
  std::string dosName;
};

struct SearchState {
  std::string directory;
  std::string spec;
  uint8_t searchAttribute = 0;
  std::vector<HostEntry> entries;
  size_t next = 0;
};

}  // namespace

int HostDirectorySearch::findFirst(std::string_view spec, uint8_t searchAttribute, SearchRecord& record) {
  auto state = std::make_shared<SearchState>();
  state->directory = drives_.currentHostDirectory();
  state->spec = spec;
  state->searchAttribute = searchAttribute;
  DIR* dir = ::opendir(state->directory.c_str());
  if (dir == nullptr) return 3;
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    names.push_back(name);
  }
  ::closedir(dir);
  const std::vector<std::string> aliases = makeShortNames(names);
  if (state->directory != "/") {
    state->entries.push_back({".", "."});
    state->entries.push_back({"..", ".."});
  }
  for (size_t i = 0; i < names.size(); ++i) state->entries.push_back({names[i], aliases[i]});
  record.state = state;
  const int result = findNext(record);
  return result == 18 ? 2 : result;
}

int HostDirectorySearch::findNext(SearchRecord& record) {
  auto* state = static_cast<SearchState*>(record.state.get());
  if (state == nullptr) return 18;
  while (state->next < state->entries.size()) {
    const HostEntry& entry = state->entries[state->next++];
    if (!dosNameMatches(entry.dosName, state->spec)) continue;
    const std::string path = state->directory + (state->directory == "/" ? "" : "/") + entry.hostName;
    struct stat info{};
    if (::stat(path.c_str(), &info) != 0 && ::lstat(path.c_str(), &info) != 0) continue;
    uint8_t attribute = 0;
    if (S_ISDIR(info.st_mode)) {
      attribute = 0x10;
    } else if (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) {
      attribute = 0x20;
    } else {
      attribute = 0x04;
    }
    if ((info.st_mode & S_IWUSR) == 0 && !S_ISDIR(info.st_mode)) attribute |= 0x01;
    if (entry.hostName[0] == '.' && entry.hostName != "." && entry.hostName != "..") attribute |= 0x02;
    if (!dosAttributeEligible(attribute, state->searchAttribute)) continue;
    record.attribute = attribute;
    record.name = entry.dosName;
    record.size = S_ISREG(info.st_mode) ? static_cast<int64_t>(info.st_size) : 0;
    record.dateTime = dosDateTimeFromUnix(static_cast<long long>(info.st_mtime));
    return 0;
  }
  return 18;
}

}  // namespace dirka
