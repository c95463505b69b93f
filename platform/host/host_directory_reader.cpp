#include "platform/host/host_directory_reader.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#include "platform/host/long_paths.h"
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

// The record getdents64 fills, as the kernel lays it out.
struct KernelDirent {
  uint64_t inode;
  int64_t offset;
  unsigned short length;
  unsigned char type;
  char name[1];
};

// Reads an open directory to its end with getdents64 straight into the packed names: no copy
// through a directory stream. The directory's size (for most file systems the bytes of its
// records) sizes the buffers once, so that a large directory is not copied as it grows; room that
// is reserved but never written costs no memory.
HostDirectoryListing readOpen(int directory) {
  HostDirectoryListing listing;
  struct stat info {};
  if (::fstat(directory, &info) == 0 && info.st_size > 0) {
    // A file system may report any size; past 256 MiB the buffers grow as they fill.
    const size_t bytes = std::min<size_t>(static_cast<size_t>(info.st_size), size_t{256} << 20);
    listing.names.reserve(bytes / 16, bytes);
    listing.types.reserve(bytes / 16);
  }
  constexpr size_t BufferSize = size_t{64} * 1024;
  const std::unique_ptr<char[]> buffer(new char[BufferSize]);
  while (true) {
    const ssize_t got = ::getdents64(directory, buffer.get(), BufferSize);
    if (got <= 0) {
      if (got < 0) listing.error = errno;
      break;
    }
    for (ssize_t at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const KernelDirent*>(buffer.get() + at);
      at += entry->length;
      const char* name = buffer.get() + at - entry->length + offsetof(KernelDirent, name);
      if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
      listing.names.add(std::string_view(name));
      listing.types.push_back(typeOf(entry->type));
    }
  }
  return listing;
}

HostDirectoryListing failed() {
  HostDirectoryListing listing;
  listing.error = errno;
  return listing;
}

// Reads the directory the descriptor names and closes the descriptor.
HostDirectoryListing readAndClose(int directory) {
  if (directory < 0) return failed();
  HostDirectoryListing listing = readOpen(directory);
  ::close(directory);
  return listing;
}

}  // namespace

HostDirectoryListing readHostDirectory(const std::string& hostDirectory) {
  return readAndClose(openHostPath(rootIfEmpty(hostDirectory), O_RDONLY | O_DIRECTORY));
}

HostDirectoryListing readHostDirectory(int parentDescriptor, const char* name) {
  return readAndClose(::openat(parentDescriptor, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

HostDirectoryListing readHostDirectoryAt(int directoryDescriptor) {
  // A descriptor of its own to close; the caller's stays open for asking after the entries.
  HostDirectoryListing listing = readAndClose(::fcntl(directoryDescriptor, F_DUPFD_CLOEXEC, 0));
  listing.aliases.resize(listing.size());
  makeShortNames(listing.names, listing.aliases);
  return listing;
}

std::string joinHostPath(const std::string& hostDirectory, const std::string& name) {
  if (hostDirectory.empty() || hostDirectory == "/") return "/" + name;
  return hostDirectory + "/" + name;
}

}  // namespace dirka
