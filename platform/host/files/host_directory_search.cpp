#include "platform/host/files/host_directory_search.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos_attributes.h"
#include "platform/dos_match.h"
#include "platform/host/files/dos_time.h"
#include "platform/host/files/host_directory_reader.h"
#include "platform/host/files/long_paths.h"
#include "platform/host/files/short_names.h"

namespace dirka {

namespace {

// The directory stays open for the search, so that every detail is asked relative to it.
struct SearchState {
  ~SearchState() {
    if (directory >= 0) ::close(directory);
  }
  int directory = -1;
  std::string spec;
  bool specMatchesAll = false;  // then no name needs the test
  uint8_t searchAttribute = 0;
  size_t dots = 0;  // 2 when "." and ".." come before the names
  HostDirectoryListing listing;
  std::unique_ptr<ShortNames> aliases;  // of listing.names, made as the entries are asked for
  size_t next = 0;
  Status failure;  // what ended the search early; every later call returns it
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

bool isHiddenName(std::string_view hostName) {
  return hostName[0] == '.' && hostName != "." && hostName != "..";
}

// The attribute bits readdir's type and the name tell, without asking the file system.
uint8_t readdirAttribute(HostEntryType type, std::string_view hostName) {
  return isHiddenName(hostName) ? typeAttribute(type) | HiddenBit : typeAttribute(type);
}

// An alias is made only where it is looked at: counting with a spec that matches every name needs
// none, since no alias is empty or begins with a dot; this stands for any.
constexpr std::string_view AnyAlias = "_";

// Whether a failure to read an entry's details says that the entry is gone.
bool vanished(HostError error) { return error == ENOENT || error == ESTALE; }

// The attribute, size and date-time of an entry from the file system; symbolic links are followed,
// and a link whose target is gone is a file of size 0. Returns the errno of a failure.
HostError readDetails(int directory, const char* hostName, SearchRecord& record) {
  struct stat info {};
  if (hostName[0] == '.' && (hostName[1] == '\0' || (hostName[1] == '.' && hostName[2] == '\0'))) {
    // "." and ".." stand for the listed directory; once it has been removed they are gone too.
    if (::fstat(directory, &info) != 0) return HostError::last();
    if (info.st_nlink == 0) return HostError(ENOENT);
  } else if (::fstatat(directory, hostName, &info, 0) != 0) {
    if (::fstatat(directory, hostName, &info, AT_SYMLINK_NOFOLLOW) != 0) return HostError::last();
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
  return {};
}

}  // namespace

Status HostDirectorySearch::findFirst(std::string_view spec, uint8_t searchAttribute, SearchRecord& record) {
  auto state = std::make_shared<SearchState>();
  state->spec = spec;
  state->specMatchesAll = dosSpecMatchesAll(spec);
  state->searchAttribute = searchAttribute;
  record.state = state;
  // A directory that cannot be opened or read to its end is an error: a part of it would be a
  // listing of fewer entries than it holds.
  state->directory = openHostPath(drives_.currentHostDirectory(), O_RDONLY | O_DIRECTORY);
  if (state->directory < 0) return dosStatus(HostError::last(), HostStep::ReadDirectory);
  state->listing = readHostDirectoryAt(state->directory);
  if (state->listing.error) return dosStatus(state->listing.error, HostStep::ReadDirectory);
  // Making the aliases waits on memory more than on the processor: past two threads it costs more
  // processor time than it saves of the wait.
  constexpr size_t AliasThreads = 2;
  state->aliases =
      std::make_unique<ShortNames>(state->listing.names, std::min(state->listing.threads, AliasThreads));
  if (!drives_.atDriveRoot()) state->dots = 2;
  const Status first = findNext(record);
  return first.error() == DosError::NoMoreFiles ? Status(DosError::FileNotFound) : first;
}

Status HostDirectorySearch::findNext(SearchRecord& record) {
  std::string_view dosName;
  return nextEntry(record, true, dosName);
}

// Counting needs neither the details nor a copy of each name. With a spec that matches every name,
// a run of entries whose types readdir told is counted from the types and the names' first bytes
// alone; an entry that needs the file system goes through nextEntry.
DirectorySearch::RestCount HostDirectorySearch::countRest(SearchRecord& record, uint8_t mask) {
  RestCount rest;
  record.detailsWanted = false;
  auto* state = static_cast<SearchState*>(record.state.get());
  std::string_view dosName;
  while (true) {
    if (state != nullptr && state->failure.ok() && state->specMatchesAll) {
      const HostDirectoryListing& listing = state->listing;
      for (; state->next >= state->dots && state->next < state->dots + listing.size(); ++state->next) {
        const size_t index = state->next - state->dots;
        const HostEntryType type = listing.types[index];
        if (type == HostEntryType::Link || type == HostEntryType::Unknown) break;
        const uint8_t attribute = readdirAttribute(type, listing.name(index));
        if (dosAttributeEligible(attribute, state->searchAttribute) &&
            countsAsListed(attribute, AnyAlias, mask))
          ++rest.count;
      }
    }
    if (!(rest.end = nextEntry(record, false, dosName)).ok()) return rest;
    if (countsAsListed(record.attribute, dosName, mask)) ++rest.count;
  }
}

Status HostDirectorySearch::nextEntry(SearchRecord& record, bool named, std::string_view& dosName) {
  auto* state = static_cast<SearchState*>(record.state.get());
  if (state == nullptr) return Status(DosError::NoMoreFiles);
  if (!state->failure.ok()) return state->failure;
  static constexpr const char* Dots[] = {".", ".."};
  while (state->next < state->dots + state->listing.size()) {
    const size_t position = state->next++;
    const bool dot = position < state->dots;
    const size_t index = position - state->dots;
    const char* hostName = dot ? Dots[position] : state->listing.cName(index);
    const std::string_view hostView = dot ? std::string_view(hostName) : state->listing.name(index);
    const bool aliasNeeded = named || !state->specMatchesAll;
    dosName = dot ? std::string_view(hostName) : aliasNeeded ? (*state->aliases)[index].view() : AnyAlias;
    const HostEntryType type = dot ? HostEntryType::Directory : state->listing.types[index];
    if (!state->specMatchesAll && !dosNameMatches(dosName, state->spec)) continue;
    // What readdir told is enough to skip an entry, or to count one when no details are wanted;
    // a link or an unknown type needs the file system to say what it is.
    const bool typeKnown = type != HostEntryType::Link && type != HostEntryType::Unknown;
    const uint8_t attribute = readdirAttribute(type, hostView);
    if (typeKnown && !dosAttributeEligible(attribute, state->searchAttribute)) continue;
    if (typeKnown && !record.detailsWanted) {
      record.attribute = attribute;
      record.size = 0;
      record.dateTime = 0;
      if (named) record.name = dosName;
      return Status();
    }
    ++detailQueries_;
    const HostError error = readDetails(state->directory, hostName, record);
    if (vanished(error)) continue;
    if (error) {
      state->failure = dosStatus(error, HostStep::ReadDirectory);
      return state->failure;
    }
    if (!dosAttributeEligible(record.attribute, state->searchAttribute)) continue;
    if (named) record.name = dosName;
    return Status();
  }
  return Status(DosError::NoMoreFiles);
}

}  // namespace dirka
