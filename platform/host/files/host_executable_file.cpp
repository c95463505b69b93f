#include "platform/host/files/host_executable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "platform/host/files/atomic_file.h"
#include "platform/host/files/host_error.h"
#include "platform/host/files/link_walk.h"

namespace dirka {

namespace {

Status writeFailure(HostError error) { return dosStatus(error, HostStep::WriteFile); }

// Reads the whole program file open on `fd`.
Status readWholeFile(int fd, std::string& bytes) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return writeFailure(HostError::last());
  // A file without its owner's write bit is read-only, also for root, who could rename over it.
  if (!S_ISREG(info.st_mode) || (info.st_mode & S_IWUSR) == 0) return Status(DosError::AccessDenied);
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) return Status();
    if (got < 0) {
      if (errno == EINTR) continue;
      return writeFailure(HostError::last());
    }
    bytes.append(buffer, static_cast<size_t>(got));
  }
}

/// Offset of the block: right after the one marker, with room for the block before the end.
bool findBlock(const std::string& bytes, std::string_view marker, size_t size, size_t& offset) {
  const size_t first = bytes.find(marker);
  if (first == std::string::npos || bytes.find(marker, first + 1) != std::string::npos) return false;
  offset = first + marker.size();
  return offset + size <= bytes.size();
}

// Patches the block that follows the marker in the file at `path`, as writeSettingsBlock says. The
// path is walked link by link, and the copy is renamed over the very entry that was read.
Status patchSettingsBlock(const std::string& path, std::string_view marker, const uint8_t* block,
                          size_t size) {
  OpenedPath file;
  if (const HostError error = openPath(path, O_RDONLY, 0, LinkRule::OwnOrRootOnly, file))
    return writeFailure(error);
  if (file.descriptor >= 0) return Status(DosError::AccessDenied);
  std::string bytes;
  if (const Status read = readWholeFile(file.fd.get(), bytes); !read.ok()) return read;
  size_t offset = 0;
  if (!findBlock(bytes, marker, size, offset)) return Status(DosError::InvalidData);
  bytes.replace(offset, size, reinterpret_cast<const char*>(block), size);
  return writeFailure(replaceByRename(file.place, bytes));
}

}  // namespace

Status HostExecutableFile::writeSettingsBlock(std::string_view marker, const uint8_t* block, size_t size) {
  const std::string path = process_.ownExePath();
  if (path.empty()) return Status(DosError::FileNotFound);
  return patchSettingsBlock(path, marker, block, size);
}

}  // namespace dirka
