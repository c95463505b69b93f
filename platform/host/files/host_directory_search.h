#pragma once
// The directory search on a Linux directory: one readdir pass, each entry seen as DOS would see it.

#include <cstddef>
#include <optional>

#include "platform/directory_search.h"
#include "platform/host/files/detail_read_ahead.h"
#include "platform/host/files/host_drives.h"

namespace dirka {

struct HostSearchState;

class HostDirectorySearch : public DirectorySearch {
public:
  explicit HostDirectorySearch(const HostDrives& drives) : drives_(drives) {}
  /// Reads the details ahead by this plan on every file system, instead of one chosen for each
  /// directory by its file system and the processors free (for tests).
  HostDirectorySearch(const HostDrives& drives, const ReadAheadPlan& plan) : drives_(drives), plan_(plan) {}
  /// Fails with the error of reading a directory (HostStep::ReadDirectory) when the directory cannot
  /// be opened or read to its end; findNext fails so for an entry whose details cannot be read, and
  /// again on every later call.
  Status findFirst(std::string_view spec, uint8_t searchAttribute, SearchRecord& record) override;
  Status findNext(SearchRecord& record) override;
  RestCount countRest(SearchRecord& record, uint8_t mask) override;

  /// How many times the file system was asked for an entry's details, read ahead or not (for tests).
  size_t detailQueries() const { return detailQueries_; }

private:
  /// The next entry into the record, its DOS name into `dosName` (and the record's name when
  /// `named`); NoMoreFiles at the end.
  Status nextEntry(SearchRecord& record, bool named, std::string_view& dosName);

  /// The details of the entry at `position`, read now or ahead with those of the entries to come.
  EntryDetails detailsAt(HostSearchState& state, size_t position, const char* hostName, bool detailsWanted);

  const HostDrives& drives_;
  std::optional<ReadAheadPlan> plan_;
  size_t detailQueries_ = 0;
};

}  // namespace dirka
