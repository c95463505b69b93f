#include "platform/host/files/host_directory_search.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos_attributes.h"
#include "platform/dos_match.h"
#include "platform/host/files/detail_read_ahead.h"
#include "platform/host/files/dos_time.h"
#include "platform/host/files/entry_details.h"
#include "platform/host/files/host_directory_reader.h"
#include "platform/host/files/long_paths.h"
#include "platform/host/files/short_names.h"
#include "platform/host/processes/parallel_tasks.h"

namespace dirka {

// The directory stays open for the search, so that every detail is asked relative to it.
struct HostSearchState {
  ~HostSearchState() {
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
  Status failure;                     // what ended the search early; every later call returns it
  std::optional<ReadAheadPlan> plan;  // chosen when the first detail is needed
  size_t detailsUsed = 0;             // the details nextEntry has been given
  AnswerTimes times;
  DetailBatch batch;
  // Entries made together share their second: the last one's local date-time is kept.
  long long lastModified = 0;
  uint32_t lastDateTime = dosDateTimeFromUnix(0);

  uint32_t dateTimeOf(long long modified) {
    if (modified != lastModified) lastDateTime = dosDateTimeFromUnix(lastModified = modified);
    return lastDateTime;
  }
};

namespace {

// An entry as readdir tells it, before the file system is asked.
struct ListedEntry {
  const char* hostName;
  std::string_view hostView;
  std::string_view dosName;
  HostEntryType type;
  bool typeKnown;  // a link or an unknown type needs the file system to say what it is
};

constexpr const char* Dots[] = {".", ".."};

// The attribute bits readdir's type and the name tell, without asking the file system.
uint8_t readdirAttribute(HostEntryType type, std::string_view hostName) {
  return isHiddenName(hostName) ? typeAttribute(type) | HiddenBit : typeAttribute(type);
}

// An alias is made only where it is looked at: counting with a spec that matches every name needs
// none, since no alias is empty or begins with a dot; this stands for any.
constexpr std::string_view AnyAlias = "_";

// Whether a failure to read an entry's details says that the entry is gone.
bool vanished(HostError error) { return error == ENOENT || error == ESTALE; }

}  // namespace

Status HostDirectorySearch::findFirst(std::string_view spec, uint8_t searchAttribute, SearchRecord& record) {
  auto state = std::make_shared<HostSearchState>();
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
  // processor time than it saves of the wait, and below some 250,000 names the second thread saves
  // little wall time for its processor time. A search asks for the aliases of its first entries
  // only when its spec matches every name (another is tested against every alias) and the caller
  // does not take every entry.
  constexpr size_t AliasThreads = 2;
  constexpr size_t SecondAliasThreadFrom = 250000;
  const size_t names = state->listing.size();
  const AliasSettling settling = settlingFor(names, !record.everyEntryWanted && state->specMatchesAll);
  const size_t aliasThreads =
      names < SecondAliasThreadFrom ? 1 : std::min(state->listing.threads, AliasThreads);
  state->aliases = std::make_unique<ShortNames>(state->listing.names, aliasThreads, settling);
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
  auto* state = static_cast<HostSearchState*>(record.state.get());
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

namespace {

ListedEntry listedEntry(HostSearchState& state, size_t position, bool aliasNeeded) {
  if (position < state.dots) {
    const char* dot = Dots[position];
    return {dot, dot, dot, HostEntryType::Directory, true};
  }
  const size_t index = position - state.dots;
  const HostEntryType type = state.listing.types[index];
  return {state.listing.cName(index), state.listing.name(index),
          aliasNeeded ? (*state.aliases)[index].view() : AnyAlias, type,
          type != HostEntryType::Link && type != HostEntryType::Unknown};
}

// Whether the entry can be the search's as far as its name and readdir's type tell.
bool mayMatch(const HostSearchState& state, const ListedEntry& entry) {
  if (!state.specMatchesAll && !dosNameMatches(entry.dosName, state.spec)) return false;
  return !entry.typeKnown ||
         dosAttributeEligible(readdirAttribute(entry.type, entry.hostView), state.searchAttribute);
}

// Whether nextEntry asks the file system for the entry's details.
bool needsDetails(const ListedEntry& entry, bool detailsWanted) { return detailsWanted || !entry.typeKnown; }

}  // namespace

Status HostDirectorySearch::nextEntry(SearchRecord& record, bool named, std::string_view& dosName) {
  auto* state = static_cast<HostSearchState*>(record.state.get());
  if (state == nullptr) return Status(DosError::NoMoreFiles);
  if (!state->failure.ok()) return state->failure;
  const bool aliasNeeded = named || !state->specMatchesAll;
  while (state->next < state->dots + state->listing.size()) {
    const size_t position = state->next++;
    const ListedEntry entry = listedEntry(*state, position, aliasNeeded);
    dosName = entry.dosName;
    if (!mayMatch(*state, entry)) continue;
    // What readdir told is enough to count an entry when no details are wanted.
    if (!needsDetails(entry, record.detailsWanted)) {
      record.attribute = readdirAttribute(entry.type, entry.hostView);
      record.size = 0;
      record.dateTime = 0;
      if (named) record.name = dosName;
      return Status();
    }
    const EntryDetails details = detailsAt(*state, position, entry.hostName, record.detailsWanted);
    if (vanished(details.error)) continue;
    if (details.error) {
      state->failure = dosStatus(details.error, HostStep::ReadDirectory);
      return state->failure;
    }
    if (!dosAttributeEligible(details.attribute, state->searchAttribute)) continue;
    record.attribute = details.attribute;
    record.size = details.size;
    record.dateTime = state->dateTimeOf(details.modified);
    if (named) record.name = dosName;
    return Status();
  }
  return Status(DosError::NoMoreFiles);
}

// Read ahead, a batch holds the entries from `position` on that nextEntry would ask about, in its
// order; each is handed out as nextEntry reaches it, with what it would have read itself.
EntryDetails HostDirectorySearch::detailsAt(HostSearchState& state, size_t position, const char* hostName,
                                            bool detailsWanted) {
  // "." and ".." are the directory itself: they need no plan, and a search of an empty directory
  // then never asks what file system it is on.
  if (position < state.dots) {
    ++detailQueries_;
    return readEntryDetails(state.directory, hostName);
  }
  ++state.detailsUsed;
  if (const EntryDetails* ahead = state.batch.take(position)) return *ahead;
  if (!state.plan)
    state.plan = plan_ ? *plan_ : onRemoteFileSystem(state.directory) ? remotePlan() : localPlan();
  ReadAheadPlan& plan = *state.plan;
  size_t batchSize = plan.batchAfter(state.detailsUsed - 1);
  if (batchSize > 1 && plan.threads == 0) plan.threads = freeProcessors();
  if (batchSize > 1 && plan.threads <= 1) {
    // One processor: a batch would only read ahead what the caller may never ask for.
    plan.oneByOne = Unbounded;
    batchSize = 1;
  }
  if (batchSize <= 1) {
    ++detailQueries_;
    if (!plan.timed || !state.times.listening()) return readEntryDetails(state.directory, hostName);
    const auto start = std::chrono::steady_clock::now();
    const EntryDetails details = readEntryDetails(state.directory, hostName);
    state.times.add(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start)
            .count());
    if (state.times.slow()) plan = remotePlan();
    return details;
  }
  state.batch.clear();
  state.batch.add(position, hostName);
  const size_t end = state.dots + state.listing.size();
  const bool aliasNeeded = !state.specMatchesAll;
  for (size_t next = position + 1; next < end && state.batch.size() < batchSize; ++next) {
    const ListedEntry entry = listedEntry(state, next, aliasNeeded);
    if (mayMatch(state, entry) && needsDetails(entry, detailsWanted)) state.batch.add(next, entry.hostName);
  }
  detailQueries_ += state.batch.size();
  state.batch.read(state.directory, plan.threads);
  return *state.batch.take(position);
}

}  // namespace dirka
