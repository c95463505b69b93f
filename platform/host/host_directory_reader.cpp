#include "platform/host/host_directory_reader.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/long_paths.h"
#include "platform/host/parallel_tasks.h"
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

constexpr size_t BufferSize = size_t{64} * 1024;

// The entries of one stretch of a directory, read from where the descriptor stands: all of them to
// the end, or (end < UINT64_MAX) up to the first whose successor lies at `end` or past it. The
// first record met, dot entries included, tells a stretch that held none of its own (readInParts).
struct Stretch {
  HostDirectoryListing listing;
  bool any = false;
  uint64_t firstInode = 0;
  int64_t firstOffset = 0;
  std::string firstName;
};

void readStretch(int directory, uint64_t end, char* buffer, Stretch& stretch) {
  HostDirectoryListing& listing = stretch.listing;
  while (true) {
    const ssize_t got = ::getdents64(directory, buffer, BufferSize);
    if (got <= 0) {
      if (got < 0) listing.error = errno;
      return;
    }
    for (ssize_t at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const KernelDirent*>(buffer + at);
      at += entry->length;
      const char* name = buffer + at - entry->length + offsetof(KernelDirent, name);
      if (!stretch.any) {
        stretch.any = true;
        stretch.firstInode = entry->inode;
        stretch.firstOffset = entry->offset;
        stretch.firstName = name;
      }
      const bool dot = name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
      if (!dot) {
        listing.names.add(std::string_view(name));
        listing.types.push_back(typeOf(entry->type));
      }
      if (static_cast<uint64_t>(entry->offset) >= end) return;
    }
  }
}

// The directory's size (for most file systems the bytes of its records) sizes the buffers once, so
// that a large directory is not copied as it grows; room reserved but never written costs no memory.
void reserveFor(size_t directoryBytes, HostDirectoryListing& listing) {
  // A file system may report any size; past 256 MiB the buffers grow as they fill.
  const size_t bytes = std::min<size_t>(directoryBytes, size_t{256} << 20);
  listing.names.reserve(bytes / 16, bytes);
  listing.types.reserve(bytes / 16);
}

size_t sizeOf(int directory) {
  struct stat info {};
  return ::fstat(directory, &info) == 0 && info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0;
}

// Reads an open directory to its end with getdents64 straight into the packed names: no copy
// through a directory stream.
HostDirectoryListing readWhole(int directory, size_t directoryBytes) {
  Stretch stretch;
  reserveFor(directoryBytes, stretch.listing);
  const std::unique_ptr<char[]> buffer(new char[BufferSize]);
  readStretch(directory, UINT64_MAX, buffer.get(), stretch);
  return std::move(stretch.listing);
}

// Where stretch `part` of `parts` begins in a hash-indexed ext4 directory, whose positions are the
// 31 significant bits of an entry's hash above 32 bits of its minor hash.
uint64_t stretchStart(size_t part, size_t parts) {
  if (part >= parts) return UINT64_MAX;
  return (static_cast<uint64_t>(part) * (uint64_t{1} << 31) / parts) << 32;
}

bool sameFirst(const Stretch& a, const Stretch& b) {
  return a.any && b.any && a.firstInode == b.firstInode && a.firstOffset == b.firstOffset &&
         a.firstName == b.firstName;
}

// The stretch at `part` into `stretch`, through a descriptor of its own placed at its start; a
// failure leaves its errno in the stretch's listing.
void readPart(int directory, size_t part, size_t parts, size_t directoryBytes, Stretch& stretch) {
  const int own = ::openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (own < 0) {
    stretch.listing.error = errno;
    return;
  }
  const auto start = static_cast<off_t>(stretchStart(part, parts));
  if (::lseek(own, start, SEEK_SET) != start) {
    stretch.listing.error = errno;
  } else {
    reserveFor(directoryBytes / parts + directoryBytes / (4 * parts), stretch.listing);
    const std::unique_ptr<char[]> buffer(new char[BufferSize]);
    readStretch(own, stretchStart(part + 1, parts), buffer.get(), stretch);
  }
  ::close(own);
}

}  // namespace

bool readableInParts(int directory) {
  constexpr long Ext4Magic = 0xEF53;
  struct statfs system {};
  int flags = 0;
  return ::fstatfs(directory, &system) == 0 && system.f_type == Ext4Magic &&
         ::ioctl(directory, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_INDEX_FL) != 0;
}

// The stretches are put together in order, which is the order of reading the whole directory: a
// hash-indexed directory gives its entries in the order of their positions. A stretch holding no
// entry of its own starts with the first entry of the next one, and is dropped.
std::optional<HostDirectoryListing> readInParts(int directory, size_t parts, size_t threads) {
  std::vector<Stretch> stretches(parts);
  const size_t directoryBytes = sizeOf(directory);
  runTasks(parts, threads,
           [&](size_t part) { readPart(directory, part, parts, directoryBytes, stretches[part]); });
  if (std::any_of(stretches.begin(), stretches.end(),
                  [](const Stretch& stretch) { return stretch.listing.error != 0; })) {
    return std::nullopt;
  }
  size_t names = 0;
  size_t nameBytes = 0;
  for (const Stretch& stretch : stretches) {
    names += stretch.listing.size();
    nameBytes += stretch.listing.names.bytes();
  }
  HostDirectoryListing listing;
  listing.names.reserve(names, nameBytes);
  listing.types.reserve(names);
  for (size_t part = 0; part < parts; ++part) {
    if (part + 1 < parts && sameFirst(stretches[part], stretches[part + 1])) continue;
    HostDirectoryListing& own = stretches[part].listing;
    listing.names.append(own.names);
    listing.types.insert(listing.types.end(), own.types.begin(), own.types.end());
    // Given back at once, so that the copy does not double the memory the names take.
    own = {};
  }
  return listing;
}

namespace {

// A large hash-indexed directory is read in stretches by as many threads as there are processors
// (up to 8), four stretches each, so that one slow stretch does not hold the rest up.
HostDirectoryListing readOpen(int directory) {
  const size_t directoryBytes = sizeOf(directory);
  constexpr size_t LargeDirectory = size_t{128} * 1024;
  if (directoryBytes >= LargeDirectory) {
    const size_t threads = threadsForWork();
    if (threads > 1 && readableInParts(directory)) {
      std::optional<HostDirectoryListing> listing = readInParts(directory, 4 * threads, threads);
      if (listing) return std::move(*listing);
    }
  }
  return readWhole(directory, directoryBytes);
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
  // Read through the caller's descriptor, which stays open for asking after the entries (those
  // calls name entries and do not depend on where reading stopped).
  HostDirectoryListing listing = readOpen(directoryDescriptor);
  listing.aliases.resize(listing.size());
  makeShortNames(listing.names, listing.aliases);
  return listing;
}

std::string joinHostPath(const std::string& hostDirectory, const std::string& name) {
  if (hostDirectory.empty() || hostDirectory == "/") return "/" + name;
  return hostDirectory + "/" + name;
}

}  // namespace dirka
