#include "platform/host/files/host_directory_reader.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/files/long_paths.h"
#include "platform/host/files/name_room.h"
#include "platform/host/files/short_names.h"
#include "platform/host/processes/parallel_tasks.h"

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

// Past the bytes getdents64 fills, so that nameLength may read a word at the end of the last record.
constexpr size_t BufferSlack = sizeof(uint64_t);

// Zeroed once, so that no byte nameLength reads was never written.
std::unique_ptr<char[]> readBuffer() {
  return std::unique_ptr<char[]>(new char[ReadBufferBytes + BufferSlack]());
}

// The length of a record's name from the record's length: the kernel pads a record to 8 bytes past
// the name's NUL, so the NUL is one of the 8 bytes from the record's end less 27 (or from the name's
// start in the shortest records); the first zero byte of that word is it (names hold none). The
// bytes after the NUL are whatever the buffer held before.
size_t nameLength(const char* name, size_t recordLength) {
  constexpr size_t NameAt = offsetof(KernelDirent, name);
  constexpr uint64_t Ones = 0x0101010101010101ull;
  constexpr uint64_t HighBits = 0x8080808080808080ull;
  const size_t from = recordLength > NameAt + 8 ? recordLength - NameAt - 8 : 0;
  uint64_t word = 0;
  std::memcpy(&word, name + from, sizeof word);
  if constexpr (std::endian::native == std::endian::little) {
    const uint64_t zeros = (word - Ones) & ~word & HighBits;
    if (zeros != 0) return from + static_cast<size_t>(std::countr_zero(zeros)) / 8;
  }
  return std::strlen(name);
}

// The entries of one stretch of a directory, read from where the descriptor stands: all of them to
// the end, or (end < UINT64_MAX) up to the first whose successor lies at `end` or past it. The
// count of records read and the first of them (dot entries included) tell whether that first one
// is the stretch's own (readInParts).
struct Stretch {
  HostDirectoryListing listing;
  size_t records = 0;
  std::string firstName;
  uint64_t firstSuccessor = 0;  // where the record after the first one lies
};

void readStretch(int directory, uint64_t start, uint64_t end, char* buffer, Stretch& stretch) {
  HostDirectoryListing& listing = stretch.listing;
  uint64_t position = start;
  size_t bytesRead = 0;
  while (true) {
    const ssize_t got = ::getdents64(directory, buffer, stretchReadSize(start, end, position, bytesRead));
    if (got <= 0) {
      if (got < 0) listing.error = HostError::last();
      return;
    }
    bytesRead += static_cast<size_t>(got);
    for (ssize_t at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const KernelDirent*>(buffer + at);
      position = static_cast<uint64_t>(entry->offset);
      at += entry->length;
      const char* name = buffer + at - entry->length + offsetof(KernelDirent, name);
      if (stretch.records++ == 0) {
        stretch.firstName = name;
        stretch.firstSuccessor = static_cast<uint64_t>(entry->offset);
      }
      const bool dot = name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
      if (!dot) {
        listing.names.addTerminated(name, nameLength(name, entry->length));
        if (listing.names.full()) {
          listing.error = HostError(ENOBUFS);
          return;
        }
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
  const std::unique_ptr<char[]> buffer = readBuffer();
  readStretch(directory, 0, UINT64_MAX, buffer.get(), stretch);
  return std::move(stretch.listing);
}

// Where stretch `part` of `parts` begins in a hash-indexed ext4 directory, whose positions are the
// 31 significant bits of an entry's hash above 32 bits of its minor hash.
uint64_t stretchStart(size_t part, size_t parts) {
  if (part >= parts) return UINT64_MAX;
  return (static_cast<uint64_t>(part) * (uint64_t{1} << 31) / parts) << 32;
}

// Whether a stretch after `part`, up to the one holding position `last`, lists `name`.
bool listedLater(const std::vector<Stretch>& stretches, size_t part, uint64_t last, std::string_view name) {
  const size_t parts = stretches.size();
  for (size_t later = part + 1; later < parts && stretchStart(later, parts) <= last; ++later) {
    const PackedNames& names = stretches[later].listing.names;
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i] == name) return true;
    }
  }
  return false;
}

// Whether the one record a stretch read lies in a later stretch (see readInParts).
bool belongsLater(const std::vector<Stretch>& stretches, size_t part) {
  const Stretch& stretch = stretches[part];
  return stretch.records == 1 && part + 1 < stretches.size() && stretch.listing.size() == 1 &&
         listedLater(stretches, part, stretch.firstSuccessor, stretch.firstName);
}

// The stretch at `part` into `stretch`, through a descriptor of its own placed at its start, its
// names into its part of the room; a failure leaves its errno in the stretch's listing (ENOBUFS
// when the names outgrow the part).
void readPart(int directory, size_t part, size_t parts, size_t directoryBytes, Stretch& stretch) {
  const int own = ::openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (own < 0) {
    stretch.listing.error = HostError::last();
    return;
  }
  const auto start = static_cast<off_t>(stretchStart(part, parts));
  if (::lseek(own, start, SEEK_SET) != start) {
    stretch.listing.error = HostError::last();
  } else {
    reserveFor(directoryBytes / parts + directoryBytes / (4 * parts), stretch.listing);
    const std::unique_ptr<char[]> buffer = readBuffer();
    readStretch(own, static_cast<uint64_t>(start), stretchStart(part + 1, parts), buffer.get(), stretch);
  }
  ::close(own);
}

// The stretches are put together in order, which is the order of reading the whole directory: a
// hash-indexed directory gives its entries in the order of their positions, and an entry's position
// is the hash of its name, so a name that stays in the directory keeps its position.
//
// Why an entry left alone during the read comes exactly once. A stretch's reading starts at its
// start s and gives entries in the order of their positions, each record telling where the next
// one lies (d_off); it stops after the first record whose successor lies at its end e or past it.
// - Every record but the first lies where its predecessor's d_off said, which was below e, and at
//   s or past it: it is the stretch's own. The first record F lies at s or past it, and at its own
//   d_off or before it; when the stretch read two records or more, that d_off was below e, so F is
//   the stretch's own too.
// - A stretch that read exactly one record F (and is not the last, which reads to the end) may
//   hold F or hold nothing and have met the first entry of a later stretch. If F was left alone it
//   lies in [e, d_off(F)] or below e. In the first case the stretch owning it read it (a stretch
//   reads every entry left alone in its range), so F's name is listed by a stretch between this
//   one and the one holding d_off(F); in the second case no later stretch lists its name, since
//   they list only entries past e and a name has one position. So F is dropped exactly when a
//   stretch in that range lists its name, and comes once, from its own stretch.
// Entries made or removed during the read come at most once, or not at all, as with one pass.
//
// The stretches read their names side by side into parts of one room, each part twice the share
// of the directory's size: the names of the stretches then lie in one place, as one pass would
// have them, without a copy. A stretch whose names outgrow its part fails the read in parts.
std::optional<HostDirectoryListing> joinedStretches(int directory, size_t parts, size_t threads) {
  constexpr size_t Page = 4096;
  std::vector<Stretch> stretches(parts);
  const size_t directoryBytes = sizeOf(directory);
  const size_t share = std::max<size_t>(2 * directoryBytes / parts, ReadBufferBytes);
  const size_t partBytes = (share + Page - 1) / Page * Page;
  if (partBytes > PackedNames::MostBytes / parts) return std::nullopt;
  const auto room = std::make_shared<NameRoom>(partBytes * parts);
  for (size_t part = 0; part < parts; ++part)
    stretches[part].listing.names = PackedNames(room, part * partBytes, partBytes);
  runTasks(parts, threads,
           [&](size_t part) { readPart(directory, part, parts, directoryBytes, stretches[part]); });
  if (std::any_of(stretches.begin(), stretches.end(),
                  [](const Stretch& stretch) { return static_cast<bool>(stretch.listing.error); })) {
    return std::nullopt;
  }
  std::vector<bool> dropped(parts);
  size_t names = 0;
  for (size_t part = 0; part < parts; ++part) {
    dropped[part] = belongsLater(stretches, part);
    names += stretches[part].listing.size();
  }
  HostDirectoryListing listing;
  listing.names.reserve(names, 0);
  listing.types.reserve(names);
  for (size_t part = 0; part < parts; ++part) {
    HostDirectoryListing& own = stretches[part].listing;
    if (!dropped[part]) {
      listing.names.addPart(own.names);
      listing.types.insert(listing.types.end(), own.types.begin(), own.types.end());
    }
    own = {};
  }
  return listing;
}

}  // namespace

bool readableInParts(int directory) {
  constexpr long Ext4Magic = 0xEF53;
  struct statfs system {};
  int flags = 0;
  return ::fstatfs(directory, &system) == 0 && system.f_type == Ext4Magic &&
         ::ioctl(directory, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_INDEX_FL) != 0;
}

size_t stretchReadSize(uint64_t start, uint64_t end, uint64_t at, size_t bytesRead) {
  constexpr size_t Smallest = 4096;  // more than the largest record
  if (end == UINT64_MAX || at <= start || at >= end || bytesRead == 0) return ReadBufferBytes;
  const double perPosition = static_cast<double>(bytesRead) / static_cast<double>(at - start);
  const double left = static_cast<double>(end - at) * perPosition;
  if (left >= ReadBufferBytes) return ReadBufferBytes;
  return std::clamp(static_cast<size_t>(left * 1.25) + Smallest, Smallest, ReadBufferBytes);
}

size_t threadsFor(size_t directoryBytes, size_t processorsFree) {
  const size_t threads = directoryBytes / BytesPerThread;
  return threads < 2 ? 1 : std::min({threads, processorsFree, MostReadingThreads});
}

std::optional<HostDirectoryListing> readInParts(int directory, size_t parts, size_t threads) {
  // The stretches and their copy take more memory at once than one pass does: short of it, the
  // memory is given back and the one pass may still fit.
  try {
    return joinedStretches(directory, parts, threads);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

namespace {

// A hash-indexed directory is read in stretches, one per thread, by as many threads as its size
// keeps busy and as there are processors free, four at most: a thread costs processor time of its
// own (its start, its stretch's ends read twice, the join, the kernel's work growing with the
// threads side by side), which only a large directory pays back.
HostDirectoryListing readOpen(int directory) {
  const size_t directoryBytes = sizeOf(directory);
  // The free processors are asked for only where the directory could keep two threads busy.
  const size_t threads =
      threadsFor(directoryBytes, directoryBytes < 2 * BytesPerThread ? 1 : freeProcessors());
  if (threads > 1 && readableInParts(directory)) {
    std::optional<HostDirectoryListing> listing = readInParts(directory, threads, threads);
    if (listing) {
      listing->threads = threads;
      return std::move(*listing);
    }
  }
  return readWhole(directory, directoryBytes);
}

HostDirectoryListing failed() {
  HostDirectoryListing listing;
  listing.error = HostError::last();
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
  return readOpen(directoryDescriptor);
}

std::string joinHostPath(const std::string& hostDirectory, const std::string& name) {
  if (hostDirectory.empty() || hostDirectory == "/") return "/" + name;
  return hostDirectory + "/" + name;
}

}  // namespace dirka
