#pragma once
// Bytes kept for one later copy into a file, at a bounded cost in memory: the first MiB is held in
// memory, the rest goes to an unnamed temporary file (O_TMPFILE, mode 0600), which no name ever
// points at and so leaves nothing behind however the run ends. The file is made on the file system
// of the target's directory, where the copy needs no other disk, else in a temporary directory.
// Where neither takes one, the bytes stay in memory, in pieces of a MiB that never move once
// written, so that the memory never holds two copies while it grows.

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/files/host_error.h"
#include "platform/host/files/unique_fd.h"

namespace dirka {

class SpoolFile {
public:
  /// What is held in memory before the rest goes to the file, and the size of each piece.
  static constexpr size_t PieceSize = size_t{1} << 20;

  /// Holds everything in memory.
  SpoolFile() = default;
  /// Spills into an unnamed file in the open directory `nearDirectory` (O_PATH will do), else in
  /// the directory `elsewhere` (none when empty).
  SpoolFile(UniqueFd nearDirectory, std::string elsewhere);

  /// Never fails: bytes that the file does not take stay in memory.
  void add(std::string_view bytes);
  off_t size() const { return spilled_ + static_cast<off_t>(held_); }
  /// Some of the bytes are in the unnamed file.
  bool spilled() const { return spilled_ > 0; }
  /// The unnamed file is on the same file system as the file open on `fd`.
  bool sharesFileSystemWith(int fd) const;
  /// Writes the bytes from `begin` up to `end` into the file open on `fd`, each at its own
  /// offset; returns the errno of a failure.
  HostError copyInto(int fd, off_t begin, off_t end) const;
  /// Reads the spilled bytes back into memory and lets the unnamed file go, giving its room back;
  /// nothing spills after. Returns the errno of a failure, which leaves the spool as it was.
  HostError holdInMemory();

private:
  /// Moves the one full piece into the file; false when the file takes nothing (any more).
  bool spill();
  bool openUnnamedFile();

  UniqueFd nearDirectory_;
  std::string elsewhere_;
  UniqueFd file_;
  bool maySpill_ = false;
  // The first bytes, in the file; the others follow in the pieces, each full but the last.
  off_t spilled_ = 0;
  std::vector<std::string> pieces_;
  size_t held_ = 0;
};

/// The directory for temporary files: $TMPDIR when set, else /tmp.
std::string temporaryDirectory();

}  // namespace dirka
