#pragma once
// The directory search on a Linux directory: one readdir pass, each entry seen as DOS would see it.

#include "platform/directory_search.h"
#include "platform/host/host_drives.h"

namespace dirka {

class HostDirectorySearch : public DirectorySearch {
public:
  explicit HostDirectorySearch(const HostDrives& drives) : drives_(drives) {}
  int findFirst(std::string_view spec, uint8_t searchAttribute, SearchRecord& record) override;
  int findNext(SearchRecord& record) override;

private:
  const HostDrives& drives_;
};

}  // namespace dirka
