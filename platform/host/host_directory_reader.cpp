#include "platform/host/host_directory_reader.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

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

// Reads the directory stream to its end and closes it.
HostDirectoryListing readStream(DIR* dir, AliasMode mode) {
  HostDirectoryListing listing;
  while (true) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) {
      listing.error = errno;
      break;
    }
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    HostDirectoryListing::Entry& added = listing.entries.emplace_back();
    added.offset = static_cast<uint32_t>(listing.nameBytes.size());
    added.length = static_cast<uint16_t>(name.size());
    added.type = typeOf(entry->d_type);
    listing.nameBytes.append(name.data(), name.size() + 1);
  }
  ::closedir(dir);
  if (mode == AliasMode::Without) return listing;
  std::vector<std::string_view> names;
  names.reserve(listing.size());
  for (size_t i = 0; i < listing.size(); ++i) names.push_back(listing.name(i));
  const std::vector<ShortName> aliases = makeShortNames(names);
  for (size_t i = 0; i < listing.size(); ++i) listing.entries[i].alias = aliases[i];
  return listing;
}

}  // namespace

HostDirectoryListing readHostDirectory(const std::string& hostDirectory, AliasMode mode) {
  DIR* dir = ::opendir(hostDirectory.empty() ? "/" : hostDirectory.c_str());
  if (dir == nullptr) {
    HostDirectoryListing listing;
    listing.error = errno;
    return listing;
  }
  return readStream(dir, mode);
}

HostDirectoryListing readHostDirectoryAt(int directoryDescriptor, AliasMode mode) {
  const int own = ::fcntl(directoryDescriptor, F_DUPFD_CLOEXEC, 0);
  DIR* dir = own < 0 ? nullptr : ::fdopendir(own);
  if (dir == nullptr) {
    HostDirectoryListing listing;
    listing.error = errno;
    if (own >= 0) ::close(own);
    return listing;
  }
  return readStream(dir, mode);
}

std::string joinHostPath(const std::string& hostDirectory, const std::string& name) {
  if (hostDirectory.empty() || hostDirectory == "/") return "/" + name;
  return hostDirectory + "/" + name;
}

}  // namespace dirka
