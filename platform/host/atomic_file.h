#pragma once
// Replacing a file as a whole. The new contents are written to a new file in the same directory,
// flushed to disk (where asked) and renamed over the old file, so the path names either the old file or the
// complete new one, never a part. The new file has no name while it is written (O_TMPFILE); it is
// called `.<name>.dirka-new` only for the moment before the rename, or for the whole write on a
// file system without unnamed files. Such a copy left behind by a killed process is removed by the
// next replacement of the same file, so at most one can ever exist. Replacements of files in one
// directory take turns (a lock on the directory), so processes saving at once all succeed.

#include <string>
#include <string_view>
#include <utility>

namespace dirka {

/// The file that a write to `path` reaches: symbolic links are followed to the file they name,
/// which need not exist yet. Returns 0 or the errno (ELOOP for a loop of links).
int resolveLinks(const std::string& path, std::string& target);

/// The name the new file has before it is renamed over `target`: `.<name>.dirka-new` beside it.
std::string temporaryNameFor(const std::string& target);

/// A new file made ahead of the contents it is to hold: unnamed, open in the target's directory.
/// Dropped unused, it leaves nothing behind.
class ReadyFile {
public:
  ReadyFile() = default;
  ReadyFile(int fd, std::string directory) : fd_(fd), directory_(std::move(directory)) {}
  ReadyFile(ReadyFile&& other) noexcept;
  ReadyFile& operator=(ReadyFile&& other) noexcept;
  ReadyFile(const ReadyFile&) = delete;
  ReadyFile& operator=(const ReadyFile&) = delete;
  ~ReadyFile();
  /// The descriptor, given up to the caller (-1 when there is none or it is in another directory).
  int take(const std::string& directory);

private:
  int fd_ = -1;
  std::string directory_;
};

/// True when replaceFile can stand in for a write to `target` (links already resolved) without
/// changing anything but the contents: it is missing, or a regular file with one name that this
/// user owns (any owner for root) and may write, and a new file can be made in its directory.
/// That new file is kept in `ready` where the file system makes unnamed files, so that the
/// replacement does not make a second one.
bool canReplace(const std::string& target, ReadyFile& ready);
bool canReplace(const std::string& target);
/// resolveLinks and canReplace in one, with one look at the target: false also when the links
/// cannot be followed.
bool resolveReplaceable(const std::string& path, std::string& target, ReadyFile& ready);

/// How the new file is made: without a name until the rename where the file system allows it, or
/// under the temporary name from the start, as on file systems without unnamed files.
enum class NewFileName { UnnamedWherePossible, NamedFromStart };

/// Whether the new file and its rename are flushed to disk before replaceFile returns. Settings
/// and the executable are; a report, which the next run makes again, is not: a failed or
/// interrupted run still leaves the old file whole, and only a crash of the machine within moments
/// of the run could lose it.
enum class Durability { Flushed, Unflushed };

struct ReplaceOptions {
  /// The permission bits of a file that did not exist, less the umask.
  unsigned newFileMode = 0666;
  NewFileName naming = NewFileName::UnnamedWherePossible;
  Durability durability = Durability::Flushed;
};

/// Makes `bytes` the whole contents of the file at `path` (links followed). The new file keeps the
/// old one's permission bits, owner and group (as far as this user may set them). Interrupts are
/// held back and the file size signal is ignored meanwhile. Returns 0 or the errno (EISDIR or
/// EINVAL where a directory, FIFO or device is at the path); on failure the old file is as it was
/// and no new file is left.
/// The new file is `ready` (made by canReplace) where that is in the target's directory and the
/// options make the new file as canReplace does: unnamed where possible, with mode 0666.
int replaceFile(const std::string& path, std::string_view bytes, const ReplaceOptions& options = {},
                ReadyFile ready = {});

}  // namespace dirka
