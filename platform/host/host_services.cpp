#include "platform/host/host_services.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/cp437.h"
#include "platform/host/host_directory_reader.h"
#include "platform/host/long_paths.h"
#include "platform/host/terminal_session.h"
#include "platform/host/write_all.h"

namespace dirka {

DiskFreeSpace HostDiskSpace::diskFreeSpace() {
  DiskFreeSpace figures;
  struct statvfs info {};
  const int directory = openHostPath(drives_.currentHostDirectory(), O_PATH | O_DIRECTORY);
  const bool known = directory >= 0 && ::fstatvfs(directory, &info) == 0;
  if (directory >= 0) ::close(directory);
  if (!known) {
    figures.error = 15;
    return figures;
  }
  figures.sectorsPerCluster = 1;
  figures.bytesPerSector = static_cast<int64_t>(info.f_frsize);
  figures.availableClusters = static_cast<int64_t>(info.f_bavail);
  figures.freeClusters = static_cast<int64_t>(info.f_bfree);
  figures.totalClusters = static_cast<int64_t>(info.f_blocks);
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
  failure_ =
      "cannot write the report to " + (name_.empty() ? std::string("standard output") : name_) + ": " + why;
}

int HostReportDevice::open(std::string_view name) {
  name_ = name;
  failure_.clear();
  readerGone_ = false;
  buffer_.clear();
  const std::string device = upperCasedDos(name);
  if (isPrinterDeviceName(device)) {
    printing_ = true;
    printerJob_.start();
    return 0;
  }
  if (name.empty()) {
    fd_ = STDOUT_FILENO;
    ownsFd_ = false;
    return 0;
  }
  std::string path(name);
  if (device == "NUL") {
    path = "/dev/null";
  } else if (device == "CON") {
    fd_ = ::open("/dev/tty", O_WRONLY | O_CLOEXEC);
    ownsFd_ = fd_ >= 0;
    if (fd_ < 0) fd_ = STDOUT_FILENO;
    return 0;
  } else if (path.size() >= 2 && path[1] == ':') {
    // A DOS path: its directory is resolved through the drive map.
    const size_t cut = path.find_last_of("\\/");
    const std::string directory = cut == std::string::npos ? path.substr(0, 2) : path.substr(0, cut + 1);
    const std::string file = cut == std::string::npos ? path.substr(2) : path.substr(cut + 1);
    int error = 0;
    const std::string host = drives_.hostPathOf(directory, error);
    if (error != 0) {
      fail(error == 15 ? "no such drive" : error == 5 ? std::strerror(EACCES) : "no such directory", 0);
      return error;
    }
    path = joinHostPath(host, file);
  }
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    // The run still ends through the error report; the message makes the exit code non-zero.
    const int error = errno;
    fail(std::strerror(error), error);
    return dosErrorOf(error);
  }
  ownsFd_ = true;
  return 0;
}

bool HostReportDevice::flushBuffer() {
  if (failure_.empty()) {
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
  if (!failure_.empty() || fd_ < 0) return false;
  buffer_ += bytes;
  return buffer_.size() < (1 << 16) || flushBuffer();
}

bool HostReportDevice::close() {
  if (printing_) {
    printing_ = false;
    std::string why;
    if (!printerJob_.submit(why)) failure_ = "cannot print the report on " + name_ + ": " + why;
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

HostProcess::HostProcess(int argc, char** argv) : ownExePath_(runningExecutablePath()) {
  // A DOS command tail is split at blanks and so never holds an empty word: an empty argument
  // ("$unset" in a script) is no argument at all rather than a path naming the current directory.
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] != '\0') arguments_.emplace_back(argv[i]);
  }
}

std::string HostProcess::dosPathText(const std::string& word) const { return utf8ToCp437(word); }

void HostProcess::reportFailure(const std::string& message) {
  if (!outputIsTerminal()) warn(message);
}

uint8_t HostBios::rowsByte() const { return static_cast<uint8_t>(rows_ - 1); }

uint8_t HostBios::printerStatus() { return defaultPrinterStatus(); }

}  // namespace dirka
