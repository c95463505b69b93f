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
HostDirectoryListing readStream(DIR* dir, bool withAliases) {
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
  if (!withAliases) return listing;
  const std::vector<ShortName> aliases = makeShortNames(listing.names());
  for (size_t i = 0; i < listing.size(); ++i) listing.entries[i].alias = aliases[i];
  return listing;
}

}  // namespace

std::vector<std::string_view> HostDirectoryListing::names() const& {
  std::vector<std::string_view> result;
  result.reserve(size());
  for (size_t i = 0; i < size(); ++i) result.push_back(name(i));
  return result;
}

HostDirectoryListing readHostDirectory(const std::string& hostDirectory) {
  DIR* dir = ::opendir(rootIfEmpty(hostDirectory).c_str());
  if (dir == nullptr) {
    HostDirectoryListing listing;
    listing.error = errno;
    return listing;
  }
  return readStream(dir, false);
}

HostDirectoryListing readHostDirectoryAt(int directoryDescriptor) {
  const int own = ::fcntl(directoryDescriptor, F_DUPFD_CLOEXEC, 0);
  DIR* dir = own < 0 ? nullptr : ::fdopendir(own);
  if (dir == nullptr) {
    HostDirectoryListing listing;
    listing.error = errno;
    if (own >= 0) ::close(own);
    return listing;
  }
  return readStream(dir, true);
}

std::string joinHostPath(const std::string& hostDirectory, const std::string& name) {
  if (hostDirectory.empty() || hostDirectory == "/") return "/" + name;
  return hostDirectory + "/" + name;
}

}  // namespace dirka
