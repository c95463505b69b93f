#pragma once
// Opening a host path with every symbolic link on the way checked before it is followed. The path
// is walked by hand, one component at a time from an open directory, and each component is opened
// without following a link (O_NOFOLLOW): a link is never followed unchecked, also not one put in
// place while the walk runs, and no fallback opens the path the ordinary way.
//
// The check is the kernel's rule for protected links, kept whatever the system's setting says: in
// a sticky directory that anyone may write (/tmp), a link is followed only when it belongs to this
// user or to the directory's owner. Paths that lie where another user may have put a link (the
// settings file under a configuration home given in the environment, the program file) also take
// a stricter rule: only links of this user or of root are followed, so root never follows a link
// that another user made.

#include <string>

#include "platform/host/files/host_error.h"
#include "platform/host/files/unique_fd.h"

namespace dirka {

enum class LinkRule { Protected, OwnOrRootOnly };

/// An open directory (O_PATH) and the name of an entry in it.
struct PlacedName {
  UniqueFd directory;
  std::string name;
};

/// What openPath reached.
struct OpenedPath {
  /// The file, open with the flags asked for.
  UniqueFd fd;
  /// Where the file is: its directory and its name there; also where a missing file would be.
  PlacedName place;
  /// The file was made by this open (O_CREAT).
  bool created = false;
  /// Not -1: the path, or a link on it, stands for this descriptor of the process; nothing is open.
  int descriptor = -1;
};

/// Whether the walk makes the directories that are missing on the way, and with which mode (less
/// the umask).
struct MissingDirectories {
  bool make = false;
  unsigned mode = 0700;
};

/// Opens `path` with `flags`; with O_CREAT a missing file is made with `mode` (less the umask) and
/// `created` says so. Returns the errno of a failure: EACCES for a link the rule refuses, ELOOP past
/// 40 links, ENOENT for a missing file without O_CREAT (with `place` set where its directory exists).
HostError openPath(const std::string& path, int flags, unsigned mode, LinkRule rule, OpenedPath& opened,
                   MissingDirectories missing = {});

/// The descriptor of this process that `path` stands for, as the shell's redirections take these
/// names: /dev/stdin, /dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N, /proc/thread-self/fd/N
/// and /proc/<this process>/fd/N. -1 for any other path.
int descriptorNamed(const std::string& path);

/// Removes `name` from the directory open on `directory` when it is still the file open on `fd`
/// (a file put there meanwhile is left alone). Returns the errno of a failure.
HostError removeIfSameFile(int directory, const std::string& name, int fd);

}  // namespace dirka
