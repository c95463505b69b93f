/*
 * Collects bytes in memory and in an unnamed file, then writes any range of them into another
 * descriptor. Bytes enter through add, which has spill empty a lone full piece into the file
 * before refilling it, so memory stays near one piece while the file accepts them. Offsets run
 * first through the file, up to spilled_, then through pieces_; copyInto splits a range at that
 * boundary. Once a spill fails, the boundary stays put and pieces_ grows instead, until
 * holdInMemory brings the file's bytes back and sets the boundary to zero.
 */
#include "platform/host/files/spool_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "platform/host/files/write_all.h"
#include "platform/host/processes/held_signals.h"

namespace dirka {

namespace {

// Fills `count` bytes at `buffer` from the file at `offset`; a file that ends sooner is EIO.
HostError readAllAt(int fd, char* buffer, size_t count, off_t offset) {
  while (count > 0) {
    const ssize_t got = ::pread(fd, buffer, count, offset);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return got == 0 ? HostError(EIO) : HostError::last();
    buffer += got;
    count -= static_cast<size_t>(got);
    offset += got;
  }
  return {};
}

HostError readAndWrite(int from, int to, off_t begin, off_t end) {
  std::string buffer(std::min<off_t>(end - begin, off_t{1} << 16), '\0');
  for (off_t at = begin; at < end;) {
    const auto count = static_cast<size_t>(std::min<off_t>(end - at, static_cast<off_t>(buffer.size())));
    if (const HostError error = readAllAt(from, buffer.data(), count, at)) return error;
    if (const HostError error = writeAllAt(to, std::string_view(buffer.data(), count), at)) return error;
    at += static_cast<off_t>(count);
  }
  return {};
}

// Errors of a kernel or file system that cannot copy between these two files itself.
bool kernelCannotCopy(int error) {
  return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

// The kernel copies without the bytes passing through this process; where it cannot, they are
// read and written.
HostError copyRange(int from, int to, off_t begin, off_t end) {
  loff_t in = begin;
  loff_t out = begin;
  // The call advances in and out itself, so the fallback resumes where the kernel stopped. A
  // result of 0 also goes there, where a file that really ended early becomes EIO rather than an
  // endless loop.
  while (in < end) {
    const ssize_t copied = ::copy_file_range(from, &in, to, &out, static_cast<size_t>(end - in), 0);
    if (copied > 0 || (copied < 0 && errno == EINTR)) continue;
    if (copied < 0 && !kernelCannotCopy(errno)) return HostError::last();
    return readAndWrite(from, to, in, end);
  }
  return {};
}

}  // namespace

SpoolFile::SpoolFile(UniqueFd nearDirectory, std::string elsewhere)
    : nearDirectory_(std::move(nearDirectory)), elsewhere_(std::move(elsewhere)) {
  // Tests the members because the parameters have already been moved from.
  maySpill_ = nearDirectory_ || !elsewhere_.empty();
}

void SpoolFile::add(std::string_view bytes) {
  while (!bytes.empty()) {
    // A full piece is spilled only when more bytes arrive, so exactly 1 MiB stays in memory.
    // Adding 2.5 MiB spills twice, leaving spilled_ at 2 MiB and held_ at 0.5 MiB.
    if (pieces_.empty()) {
      // The first piece grows as a string does: most reports are far smaller than a piece.
      pieces_.emplace_back();
    } else if (pieces_.back().size() == PieceSize && !spill()) {
      // Taken whole, so that a piece never moves while it fills.
      pieces_.emplace_back().reserve(PieceSize);
    }
    std::string& piece = pieces_.back();
    const std::string_view taken = bytes.substr(0, PieceSize - piece.size());
    piece += taken;
    held_ += taken.size();
    bytes.remove_prefix(taken.size());
  }
}

bool SpoolFile::spill() {
  // Once the file failed, the pieces after it stay in memory.
  if (!maySpill_ || pieces_.size() != 1) return false;
  if (!file_ && !openUnnamedFile()) {
    maySpill_ = false;
    return false;
  }
  std::string& piece = pieces_.front();
  // A write past the file size limit raises SIGXFSZ, which by default ends the process instead of
  // letting the write return an error.
  const IgnoredFileSizeSignal sizeLimitFails;
  // A failed write may leave part of the piece in the file, but spilled_ and held_ change only
  // after success, so the piece in memory still counts.
  if (writeAllAt(file_.get(), piece, spilled_)) {
    maySpill_ = false;
    return false;
  }
  spilled_ += static_cast<off_t>(piece.size());
  held_ -= piece.size();
  piece.clear();
  return true;
}

bool SpoolFile::openUnnamedFile() {
  if (nearDirectory_) file_.reset(::openat(nearDirectory_.get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
  if (!file_ && !elsewhere_.empty())
    file_.reset(::open(elsewhere_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
  // Opening is tried once: success keeps file_, and failure makes spill give up for good.
  nearDirectory_.reset();
  return static_cast<bool>(file_);
}

bool SpoolFile::sharesFileSystemWith(int fd) const {
  struct stat spool {};
  struct stat other {};
  return file_ && ::fstat(file_.get(), &spool) == 0 && ::fstat(fd, &other) == 0 &&
         spool.st_dev == other.st_dev;
}

HostError SpoolFile::copyInto(int fd, off_t begin, off_t end) const {
  if (begin < 0 || end > size()) return HostError(EINVAL);
  off_t at = begin;
  if (at < std::min(end, spilled_)) {
    if (const HostError error = copyRange(file_.get(), fd, at, std::min(end, spilled_))) return error;
    at = std::min(end, spilled_);
  }
  while (at < end) {
    // Dividing works because each piece before the last is full. With spilled_ at 1 MiB and at at
    // 3.5 MiB, offset is 2.5 MiB: piece 2, from its middle.
    const auto offset = static_cast<size_t>(at - spilled_);
    const std::string_view piece = pieces_[offset / PieceSize];
    const std::string_view part =
        piece.substr(offset % PieceSize, static_cast<size_t>(std::min<off_t>(end - at, off_t{PieceSize})));
    if (part.empty()) return HostError(EINVAL);
    if (const HostError error = writeAllAt(fd, part, at)) return error;
    at += static_cast<off_t>(part.size());
  }
  return {};
}

HostError SpoolFile::holdInMemory() {
  // Built apart from pieces_, so a failed read returns with the members untouched.
  std::vector<std::string> pieces;
  // Only whole pieces are ever spilled.
  for (off_t at = 0; at < spilled_; at += off_t{PieceSize}) {
    std::string& piece = pieces.emplace_back(PieceSize, '\0');
    if (const HostError error = readAllAt(file_.get(), piece.data(), piece.size(), at)) return error;
  }
  std::move(pieces_.begin(), pieces_.end(), std::back_inserter(pieces));
  pieces_ = std::move(pieces);
  held_ += static_cast<size_t>(spilled_);
  spilled_ = 0;
  file_.reset();
  nearDirectory_.reset();
  maySpill_ = false;
  return {};
}

std::string temporaryDirectory() {
  const char* directory = std::getenv("TMPDIR");
  return directory != nullptr && *directory != '\0' ? directory : "/tmp";
}

}  // namespace dirka
