#include "platform/host/host_directory_reader.h"

#include <dirent.h>

#include <cerrno>
#include <string_view>

#include "platform/host/short_names.h"

namespace dirka {

namespace {

HostEntryType typeOf(unsigned char type) {
  switch (type) {
    case DT_DIR:
      return HostEntryType::Directory;
    case DT_REG:
      return HostEntryType::Regular;
    case DT_LNK:
      return HostEntryType::Link;
    case DT_FIFO:
    case DT_SOCK:
    case DT_CHR:
    case DT_BLK:
      return HostEntryType::Special;
    default:
      return HostEntryType::Unknown;
  }
}

}  // namespace

HostDirectoryListing readHostDirectory(const std::string& hostDirectory) {
  HostDirectoryListing listing;
  DIR* dir = ::opendir(hostDirectory.empty() ? "/" : hostDirectory.c_str());
  if (dir == nullptr) {
    listing.error = errno;
    return listing;
  }
  while (true) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) {
      listing.error = errno;
      break;
    }
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    listing.names.emplace_back(name);
    listing.types.push_back(typeOf(entry->d_type));
  }
  ::closedir(dir);
  listing.aliases = makeShortNames(listing.names);
  return listing;
}

std::string joinHostPath(const std::string& hostDirectory, const std::string& name) {
  if (hostDirectory.empty() || hostDirectory == "/") return "/" + name;
  return hostDirectory + "/" + name;
}

}  // namespace dirka
