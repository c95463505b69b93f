#include "platform/host/host_services.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/cp437.h"
#include "platform/device_names.h"
#include "platform/host/atomic_file.h"
#include "platform/host/held_signals.h"
#include "platform/host/host_directory_reader.h"
#include "platform/host/long_paths.h"
#include "platform/host/printable_text.h"
#include "platform/host/write_all.h"

namespace dirka {

DiskFreeSpace HostDiskSpace::diskFreeSpace() {
  DiskFreeSpace figures;
  struct statvfs info {};
  if (statvfsHostPath(drives_.currentHostDirectory(), info) != 0) {
    figures.error = DosError::InvalidDrive;
    return figures;
  }
  // Some file systems (network and FUSE ones) report block counts whose byte figures pass 64 bits;
  // each count is held where its figure still fits.
  const uint64_t fragment = std::max<uint64_t>(info.f_frsize, 1);
  const auto clusters = [fragment](uint64_t count) {
    return static_cast<int64_t>(std::min<uint64_t>(count, INT64_MAX / fragment));
  };
  figures.sectorsPerCluster = 1;
  figures.bytesPerSector = static_cast<int64_t>(std::min<uint64_t>(fragment, INT64_MAX));
  figures.availableClusters = clusters(info.f_bavail);
  figures.freeClusters = clusters(info.f_bfree);
  figures.totalClusters = clusters(info.f_blocks);
  return figures;
}

namespace {

int dosErrorOf(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    default:
      return 5;
  }
}

}  // namespace

HostReportDevice::~HostReportDevice() {
  if (ownsFd_ && fd_ >= 0) ::close(fd_);
}

void HostReportDevice::fail(const std::string& why, int error) {
  if (!failure_.empty()) return;
  if (error == EPIPE) readerGone_ = true;
  failure_ = printableHostText("cannot write the report to " +
                               (name_.empty() ? std::string("standard output") : name_) + ": " + why);
}

void HostReportDevice::abandon() {
  if (!replacing_.empty()) {
    replacing_.clear();
    replacement_ = {};
    buffer_.clear();
    return;
  }
  close();
}

DosError HostReportDevice::open(std::string_view name) {
  name_ = name;
  failure_.clear();
  readerGone_ = false;
  buffer_.clear();
  replacing_.clear();
  replacement_ = {};
  toTerminal_ = false;
  const std::string device = upperCasedDos(name);
  const DeviceKind kind = deviceKind(device);
  if (kind == DeviceKind::Printer) {
    printing_ = true;
    printerJob_.start();
    return DosError::None;
  }
  if (name.empty()) {
    fd_ = STDOUT_FILENO;
    ownsFd_ = false;
    toTerminal_ = ::isatty(fd_) == 1;
    return DosError::None;
  }
  std::string path(name);
  if (kind == DeviceKind::Null) {
    path = "/dev/null";
  } else if (kind == DeviceKind::Console) {
    fd_ = ::open("/dev/tty", O_WRONLY | O_CLOEXEC);
    ownsFd_ = fd_ >= 0;
    if (fd_ < 0) fd_ = STDOUT_FILENO;
    toTerminal_ = ::isatty(fd_) == 1;
    return DosError::None;
  } else if (path.size() >= 2 && path[1] == ':') {
    // A DOS path: its directory is resolved through the drive map.
    const size_t cut = path.find_last_of("\\/");
    const std::string directory = cut == std::string::npos ? path.substr(0, 2) : path.substr(0, cut + 1);
    const std::string file = cut == std::string::npos ? path.substr(2) : path.substr(cut + 1);
    int error = 0;
    const std::string host = drives_.hostPathOf(directory, error);
    if (error != 0) {
      fail(error == 15 ? "no such drive" : error == 5 ? std::strerror(EACCES) : "no such directory", 0);
      return dosError(error);
    }
    path = joinHostPath(host, file);
  }
  return dosError(openFile(path));
}

// A regular file (or a new one) is replaced only by a complete report, so a failed run keeps the
// old one. Devices, FIFOs and files that a rename would change otherwise are written directly.
int HostReportDevice::openFile(const std::string& path) {
  std::string target;
  if (resolveReplaceable(path, target, replacement_)) {
    replacing_ = target;
    return 0;
  }
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    // The run still ends through the error report; the message makes the exit code non-zero.
    const int error = errno;
    fail(std::strerror(error), error);
    return dosErrorOf(error);
  }
  ownsFd_ = true;
  toTerminal_ = ::isatty(fd_) == 1;
  return 0;
}

bool HostReportDevice::flushBuffer() {
  if (failure_.empty()) {
    const IgnoredFileSizeSignal sizeLimitFails;
    const int error = writeAll(fd_, buffer_);
    if (error != 0) fail(std::strerror(error), error);
  }
  buffer_.clear();
  return failure_.empty();
}

bool HostReportDevice::write(std::string_view bytes) {
  if (printing_) {
    printerJob_.add(bytes);
    return true;
  }
  if (!failure_.empty() || (fd_ < 0 && replacing_.empty())) return false;
  if (toTerminal_) {
    buffer_ += cp437TextAsUtf8(bytes);
  } else {
    buffer_ += bytes;
  }
  return !replacing_.empty() || buffer_.size() < (1 << 16) || flushBuffer();
}

bool HostReportDevice::close() {
  if (printing_) {
    printing_ = false;
    std::string why;
    if (!printerJob_.submit(why))
      failure_ = printableHostText("cannot print the report on " + name_ + ": " + why);
    return failure_.empty();
  }
  if (!replacing_.empty()) {
    if (failure_.empty()) {
      const int error =
          replaceFile(replacing_, buffer_, {.durability = Durability::Unflushed}, std::move(replacement_));
      if (error != 0) fail(std::strerror(error), error);
    }
    replacing_.clear();
    replacement_ = {};
    buffer_.clear();
    return failure_.empty();
  }
  if (fd_ < 0) return failure_.empty();
  flushBuffer();
  if (ownsFd_) {
    if (::close(fd_) != 0 && failure_.empty()) fail(std::strerror(errno), errno);
  }
  fd_ = -1;
  ownsFd_ = false;
  return failure_.empty();
}

namespace {

std::string runningExecutablePath() {
  char buffer[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return {};
  return std::string(buffer, static_cast<size_t>(length));
}

}  // namespace

HostProcess::HostProcess(int argc, char** argv) {
  // A DOS command tail is split at blanks and so never holds an empty word: an empty argument
  // ("$unset" in a script) is no argument at all rather than a path naming the current directory.
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] != '\0') arguments_.emplace_back(argv[i]);
  }
}

std::string HostProcess::ownExePath() const {
  if (!ownExePath_) ownExePath_ = runningExecutablePath();
  return *ownExePath_;
}

std::string HostProcess::dosPathText(const std::string& word) const { return utf8ToCp437(word); }

uint8_t HostBios::rowsByte() const { return static_cast<uint8_t>(rows_ - 1); }

uint8_t HostBios::printerStatus() { return defaultPrinterStatus(); }

}  // namespace dirka
