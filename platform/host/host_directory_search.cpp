#include "platform/host/host_directory_search.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/dos_attributes.h"
#include "platform/dos_match.h"
#include "platform/host/dos_time.h"
#include "platform/host/host_directory_reader.h"

namespace dirka {

namespace {

struct HostEntry {
  std::string hostName;  // "." and ".." stand for the directory and its parent
  std::string dosName;
  HostEntryType type;
};

struct SearchState {
  std::string directory;
  std::string spec;
  uint8_t searchAttribute = 0;
  std::vector<HostEntry> entries;
  size_t next = 0;
};

uint8_t typeAttribute(HostEntryType type) {
  switch (type) {
    case HostEntryType::Directory:
      return DirectoryBit;
    case HostEntryType::Special:
      return SystemBit;
    default:
      return ArchiveBit;
  }
}

bool isHiddenName(const std::string& hostName) {
  return hostName[0] == '.' && hostName != "." && hostName != "..";
}

// The attribute, size and date-time of an entry from the file system; symbolic links are followed,
// and a link whose target is gone is a file of size 0. False when the entry has vanished.
bool readDetails(const std::string& path, const std::string& hostName, SearchRecord& record) {
  struct stat info{};
  if (::stat(path.c_str(), &info) != 0) {
    if (::lstat(path.c_str(), &info) != 0) return false;
    info.st_mode = S_IFREG | (info.st_mode & 0777);
    info.st_size = 0;
  }
  HostEntryType type = HostEntryType::Special;
  if (S_ISDIR(info.st_mode)) type = HostEntryType::Directory;
  if (S_ISREG(info.st_mode)) type = HostEntryType::Regular;
  uint8_t attribute = typeAttribute(type);
  if ((info.st_mode & S_IWUSR) == 0) attribute |= ReadOnlyBit;
  if (isHiddenName(hostName)) attribute |= HiddenBit;
  record.attribute = attribute;
  record.size = type == HostEntryType::Regular ? static_cast<int64_t>(info.st_size) : 0;
  record.dateTime = dosDateTimeFromUnix(static_cast<long long>(info.st_mtime));
  return true;
}

}  // namespace

int HostDirectorySearch::findFirst(std::string_view spec, uint8_t searchAttribute, SearchRecord& record) {
  auto state = std::make_shared<SearchState>();
  state->directory = drives_.currentHostDirectory();
  state->spec = spec;
  state->searchAttribute = searchAttribute;
  record.state = state;
  HostDirectoryListing listing = readHostDirectory(state->directory);
  if (listing.error != 0 && listing.names.empty()) return 5;
  state->entries.reserve(listing.names.size() + 2);
  if (!drives_.atDriveRoot()) {
    state->entries.push_back({".", ".", HostEntryType::Directory});
    state->entries.push_back({"..", "..", HostEntryType::Directory});
  }
  for (size_t i = 0; i < listing.names.size(); ++i) {
    state->entries.push_back({std::move(listing.names[i]), std::move(listing.aliases[i]), listing.types[i]});
  }
  const int result = findNext(record);
  return result == 18 ? 2 : result;
}

int HostDirectorySearch::findNext(SearchRecord& record) {
  auto* state = static_cast<SearchState*>(record.state.get());
  if (state == nullptr) return 18;
  while (state->next < state->entries.size()) {
    const HostEntry& entry = state->entries[state->next++];
    if (!dosNameMatches(entry.dosName, state->spec)) continue;
    // What readdir told is enough to skip an entry, or to count one when no details are wanted;
    // a link or an unknown type needs the file system to say what it is.
    const bool typeKnown = entry.type != HostEntryType::Link && entry.type != HostEntryType::Unknown;
    uint8_t attribute = typeAttribute(entry.type);
    if (isHiddenName(entry.hostName)) attribute |= HiddenBit;
    if (typeKnown && !dosAttributeEligible(attribute, state->searchAttribute)) continue;
    if (typeKnown && !record.detailsWanted) {
      record.attribute = attribute;
      record.size = 0;
      record.dateTime = 0;
      record.name = entry.dosName;
      return 0;
    }
    const std::string path = entry.hostName == "."    ? state->directory
                             : entry.hostName == ".." ? joinHostPath(state->directory, "..")
                                                      : joinHostPath(state->directory, entry.hostName);
    ++detailQueries_;
    if (!readDetails(path, entry.hostName, record)) continue;
    if (!dosAttributeEligible(record.attribute, state->searchAttribute)) continue;
    record.name = entry.dosName;
    return 0;
  }
  return 18;
}

}  // namespace dirka
