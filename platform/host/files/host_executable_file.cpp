#include "platform/host/files/host_executable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "platform/host/files/atomic_file.h"
#include "platform/host/files/link_walk.h"

namespace dirka {

namespace {

constexpr int FileNotFound = 2;
constexpr int AccessDenied = 5;
constexpr int InvalidData = 13;
constexpr int WriteFault = 29;

int errorCodeOf(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return FileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return AccessDenied;
    default:
      return WriteFault;
  }
}

// Reads the whole program file open on `fd`.
int readWholeFile(int fd, std::string& bytes) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return errorCodeOf(errno);
  // A file without its owner's write bit is read-only, also for root, who could rename over it.
  if (!S_ISREG(info.st_mode) || (info.st_mode & S_IWUSR) == 0) return AccessDenied;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) return 0;
    if (got < 0) {
      if (errno == EINTR) continue;
      return errorCodeOf(errno);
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
int patchSettingsBlock(const std::string& path, std::string_view marker, const uint8_t* block, size_t size) {
  OpenedPath file;
  if (const int error = openPath(path, O_RDONLY, 0, LinkRule::OwnOrRootOnly, file); error != 0)
    return errorCodeOf(error);
  if (file.descriptor >= 0) return AccessDenied;
  std::string bytes;
  if (const int error = readWholeFile(file.fd.get(), bytes); error != 0) return error;
  size_t offset = 0;
  if (!findBlock(bytes, marker, size, offset)) return InvalidData;
  bytes.replace(offset, size, reinterpret_cast<const char*>(block), size);
  const int error = replaceByRename(file.place, bytes);
  return error == 0 ? 0 : errorCodeOf(error);
}

}  // namespace

int HostExecutableFile::writeSettingsBlock(std::string_view marker, const uint8_t* block, size_t size) {
  const std::string path = process_.ownExePath();
  if (path.empty()) return FileNotFound;
  return patchSettingsBlock(path, marker, block, size);
}

}  // namespace dirka
