#include "platform/host/processes/host_services.h"

#include <fcntl.h>
#include <sys/stat.h>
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
#include "platform/host/files/host_directory_reader.h"
#include "platform/host/files/in_place_file.h"
#include "platform/host/files/long_paths.h"
#include "platform/host/files/removal_on_signal.h"
#include "platform/host/files/write_all.h"
#include "platform/host/processes/held_signals.h"
#include "platform/host/terminal/printable_text.h"
#include "platform/host/terminal/terminal_session.h"

namespace dirka {

Result<DiskFreeSpace> HostDiskSpace::diskFreeSpace() {
  struct statvfs info {};
  if (statvfsHostPath(drives_.currentHostDirectory(), info) != 0)
    return dosStatus(HostError::last(), HostStep::AskDrive);
  // Some file systems (network and FUSE ones) report block counts whose byte figures pass 64 bits;
  // each count is held where its figure still fits.
  const uint64_t fragment = std::max<uint64_t>(info.f_frsize, 1);
  const auto clusters = [fragment](uint64_t count) {
    return static_cast<int64_t>(std::min<uint64_t>(count, INT64_MAX / fragment));
  };
  DiskFreeSpace figures;
  figures.sectorsPerCluster = 1;
  figures.bytesPerSector = static_cast<int64_t>(std::min<uint64_t>(fragment, INT64_MAX));
  figures.availableClusters = clusters(info.f_bavail);
  figures.freeClusters = clusters(info.f_bfree);
  figures.totalClusters = clusters(info.f_blocks);
  return figures;
}

HostReportDevice::~HostReportDevice() {
  removeMadeFile();
  closeFile();
}

void HostReportDevice::fail(const Status& failure, const std::string& line) {
  if (!failure_.ok()) return;
  failure_ = failure;
  failureLine_ = printableHostText(line);
}

void HostReportDevice::failToWrite(const Status& failure, const std::string& why) {
  fail(failure,
       "cannot write the report to " + (name_.empty() ? std::string("standard output") : name_) + ": " + why);
}

void HostReportDevice::failWith(HostError error) {
  failToWrite(Status(DosError::WriteFault, error.number()), std::strerror(error.number()));
}

void HostReportDevice::removeMadeFile() {
  if (!made_.directory) return;
  disarmRemovalOnSignal();
  if (fd_ >= 0) (void)removeIfSameFile(made_.directory.get(), made_.name, fd_);
  made_ = {};
}

void HostReportDevice::closeFile() {
  if (ownsFd_ && fd_ >= 0 && ::close(fd_) != 0) failWith(HostError::last());
  fd_ = -1;
  ownsFd_ = false;
  holdsWhole_ = false;
}

void HostReportDevice::abandon() {
  if (!holdsWhole_) {
    // What failed is kept for the end of the run, which tells it.
    (void)close();
    return;
  }
  spool_ = SpoolFile();
  removeMadeFile();
  closeFile();
}

Status HostReportDevice::open(std::string_view name) {
  name_ = name;
  failure_ = Status();
  failureLine_.clear();
  buffer_.clear();
  spool_ = SpoolFile();
  holdsWhole_ = false;
  toTerminal_ = false;
  const std::string device = upperCasedDos(name);
  const DeviceKind kind = deviceKind(device);
  if (kind == DeviceKind::Printer) {
    printing_ = true;
    printerJob_.start();
    return Status();
  }
  if (name.empty()) {
    fd_ = STDOUT_FILENO;
    ownsFd_ = false;
    toTerminal_ = ::isatty(fd_) == 1;
    return Status();
  }
  std::string path(name);
  if (kind == DeviceKind::Null) {
    path = "/dev/null";
  } else if (kind == DeviceKind::Console) {
    fd_ = ::open("/dev/tty", O_WRONLY | O_CLOEXEC);
    ownsFd_ = fd_ >= 0;
    if (fd_ < 0) fd_ = STDOUT_FILENO;
    toTerminal_ = ::isatty(fd_) == 1;
    return Status();
  } else if (path.size() >= 2 && path[1] == ':') {
    // A DOS path: its directory is resolved through the drive map.
    const size_t cut = path.find_last_of("\\/");
    const std::string directory = cut == std::string::npos ? path.substr(0, 2) : path.substr(0, cut + 1);
    const std::string file = cut == std::string::npos ? path.substr(2) : path.substr(cut + 1);
    const Result<std::string> host = drives_.hostPathOf(directory);
    if (!host.ok()) {
      const DosError error = host.status().error();
      failToWrite(host.status(), error == DosError::InvalidDrive   ? "no such drive"
                                 : error == DosError::AccessDenied ? std::strerror(EACCES)
                                                                   : "no such directory");
      return host.status();
    }
    path = joinHostPath(host.value(), file);
  }
  return openFile(path);
}

// A regular file is written only when the report is complete, in place as a shell's ">" writes it,
// so a failed run leaves it as it was; a file that this open made is removed again then. Devices,
// FIFOs and descriptors of the process (/dev/stdout) get the report as it is written.
Status HostReportDevice::openFile(const std::string& path) {
  OpenedPath opened;
  HostError error = openPath(path, O_WRONLY | O_CREAT | O_NOCTTY, 0666, LinkRule::Protected, opened);
  if (!error && opened.descriptor >= 0) {
    opened.fd.reset(::fcntl(opened.descriptor, F_DUPFD_CLOEXEC, 0));
    if (!opened.fd) error = HostError::last();
  }
  if (error) {
    // The run still ends through the error report; the message makes the exit code non-zero.
    const Status failure = dosStatus(error, HostStep::OpenFile);
    failToWrite(failure, std::strerror(error.number()));
    return failure;
  }
  fd_ = opened.fd.release();
  ownsFd_ = true;
  toTerminal_ = ::isatty(fd_) == 1;
  struct stat info {};
  holdsWhole_ = opened.descriptor < 0 && ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode);
  if (holdsWhole_) {
    // A large report spills beside the file, on the disk the report goes to.
    UniqueFd directory(::fcntl(opened.place.directory.get(), F_DUPFD_CLOEXEC, 0));
    spool_ = SpoolFile(std::move(directory), temporaryDirectory());
  }
  if (opened.created) {
    made_ = std::move(opened.place);
    armRemovalOnSignal(made_.directory.get(), made_.name, fd_);
  }
  return Status();
}

void HostReportDevice::flushBuffer() {
  if (failure_.ok()) {
    const IgnoredFileSizeSignal sizeLimitFails;
    if (const HostError error = writeAll(fd_, buffer_)) failWith(error);
  }
  buffer_.clear();
}

Status HostReportDevice::write(std::string_view bytes) {
  if (printing_) {
    printerJob_.add(bytes);
    return Status();
  }
  if (!failure_.ok()) return failure_;
  // Nothing is open to write to.
  if (fd_ < 0) return Status(DosError::WriteFault);
  if (holdsWhole_) {
    spool_.add(bytes);
    return failure_;
  }
  if (toTerminal_) {
    buffer_ += cp437TextAsUtf8(bytes);
  } else {
    buffer_ += bytes;
  }
  if (buffer_.size() >= (1 << 16)) flushBuffer();
  return failure_;
}

Status HostReportDevice::close() {
  if (printing_) {
    printing_ = false;
    std::string why;
    if (!printerJob_.submit(why))
      fail(Status(DosError::PrinterFault), "cannot print the report on " + name_ + ": " + why);
    return failure_;
  }
  if (fd_ < 0) return failure_;
  if (!holdsWhole_) {
    flushBuffer();
    closeFile();
    return failure_;
  }
  if (failure_.ok()) {
    if (const HostError error = writeSpool()) failWith(error);
  }
  spool_ = SpoolFile();
  if (failure_.ok()) {
    disarmRemovalOnSignal();
    made_ = {};
  }
  removeMadeFile();
  closeFile();
  return failure_;
}

HostError HostReportDevice::writeSpool() {
  const HostError error = writeInPlace(fd_, spool_, Durability::Unflushed);
  if ((error != ENOSPC && error != EDQUOT) || !spool_.sharesFileSystemWith(fd_)) return error;
  if (spool_.holdInMemory()) return error;
  return writeInPlace(fd_, spool_, Durability::Unflushed);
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
