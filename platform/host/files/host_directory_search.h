#pragma once
// The directory search on a Linux directory: one readdir pass, each entry seen as DOS would see it.

#include <cstddef>

#include "platform/directory_search.h"
#include "platform/host/files/host_drives.h"

namespace dirka {

class HostDirectorySearch : public DirectorySearch {
public:
  explicit HostDirectorySearch(const HostDrives& drives) : drives_(drives) {}
  /// Fails with the error of reading a directory (HostStep::ReadDirectory) when the directory cannot
  /// be opened or read to its end; findNext fails so for an entry whose details cannot be read, and
  /// again on every later call.
  Status findFirst(std::string_view spec, uint8_t searchAttribute, SearchRecord& record) override;
  Status findNext(SearchRecord& record) override;
  RestCount countRest(SearchRecord& record, uint8_t mask) override;

  /// How many times the file system was asked for an entry's details (for tests).
  size_t detailQueries() const { return detailQueries_; }

private:
  /// The next entry into the record, its DOS name into `dosName` (and the record's name when
  /// `named`); NoMoreFiles at the end.
  Status nextEntry(SearchRecord& record, bool named, std::string_view& dosName);

  const HostDrives& drives_;
  size_t detailQueries_ = 0;
};

}  // namespace dirka
