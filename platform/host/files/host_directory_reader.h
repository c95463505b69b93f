#pragma once
// One pass over a Linux directory: its names, what the directory says of their types, and their DOS
// aliases. Shared by the path resolution of the drives and by the directory search.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/files/host_error.h"
#include "platform/host/files/short_names.h"

namespace dirka {

/// What readdir tells of an entry's type without a stat.
enum class HostEntryType : uint8_t { Unknown, Directory, Regular, Link, Special };

/// The names of one directory, packed, with the type of each, one column per field.
struct HostDirectoryListing {
  HostError error;    // the errno of opening or reading the directory
  PackedNames names;  // never "." or ".."
  std::vector<HostEntryType> types;
  size_t threads = 1;  // the threads that read it; making its aliases may use as many

  size_t size() const { return names.size(); }
  std::string_view name(size_t i) const { return names[i]; }
  /// The name as a C string, for the calls that take a path relative to the directory.
  const char* cName(size_t i) const { return names.cName(i); }
};

/// The names and types of a directory, without aliases (resolving a path needs them only now and then).
HostDirectoryListing readHostDirectory(const std::string& hostDirectory);
/// The same, relative to an open directory (which stays open).
HostDirectoryListing readHostDirectory(int parentDescriptor, const char* name);
/// The names and types, read through a descriptor of the open directory, which stays open, read to
/// its end.
HostDirectoryListing readHostDirectoryAt(int directoryDescriptor);

/// The directory bytes (st_size: for most file systems the bytes of its records) that keep one
/// reading thread busy long enough to pay for it: about 11,000 entries of realistic names.
constexpr size_t BytesPerThread = size_t{512} * 1024;
/// Past four threads, the processor time a reading thread costs (the kernel's work on the records
/// grows with the threads reading side by side) outweighs the wall time it saves.
constexpr size_t MostReadingThreads = 4;
/// The threads worth reading a directory of this size with: one per BytesPerThread, 1 below two of
/// them, no more than the processors free (freeProcessors) nor MostReadingThreads.
size_t threadsFor(size_t directoryBytes, size_t processorsFree);

/// The bytes of records asked of the kernel at a time.
constexpr size_t ReadBufferBytes = size_t{64} * 1024;
/// How many bytes of records to ask for next in a stretch from position `start` to `end` (the one
/// pass and the last stretch, which read to the directory's end, have none: UINT64_MAX) that has
/// read `bytesRead` bytes up to position `at`: a whole buffer first, then near the end about the
/// bytes left, a quarter more and 4 KiB. Positions are hashes, so the records spread evenly over
/// them, and one buffer of them tells how many bytes a position holds; every record the kernel
/// hands out past the end was looked up, hashed and copied for nothing.
size_t stretchReadSize(uint64_t start, uint64_t end, uint64_t at, size_t bytesRead);

/// Whether the open directory can be read in stretches (a hash-indexed ext4 directory).
bool readableInParts(int directoryDescriptor);
/// The names and types of such a directory, read in `parts` stretches by up to `threads` threads,
/// in the order reading it whole gives; nothing when a stretch cannot be read or memory runs out.
std::optional<HostDirectoryListing> readInParts(int directoryDescriptor, size_t parts, size_t threads);

/// The host path of a name inside a host directory ("" and "/" both stand for the root).
std::string joinHostPath(const std::string& hostDirectory, const std::string& name);

/// A host path for the system calls: "" (a drive mapped onto the host root) becomes "/".
inline std::string rootIfEmpty(const std::string& hostPath) { return hostPath.empty() ? "/" : hostPath; }

}  // namespace dirka
