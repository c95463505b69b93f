#pragma once
// Replacing a file as a whole by renaming a new file over it, for a file that cannot be written in
// place (the running program) or loses nothing by a new inode (a settings file with one name and
// no extended attributes). The new contents are written to a new file in the same directory,
// flushed to disk and renamed over the old file, so the name holds either the old file or the
// complete new one, never a part. The new file has no name while it is written where the file
// system allows it (O_TMPFILE); it is called `.<name>.dirka-new.<random letters>` only for the
// moment before the rename, or for the whole write on a file system without unnamed files. The
// next replacement in the directory removes such a copy that a killed process left. Replacements
// in one directory take turns (a lock on the directory), so processes saving at once all succeed.

#include <string>
#include <string_view>

#include "platform/host/files/host_error.h"
#include "platform/host/files/in_place_file.h"
#include "platform/host/files/link_walk.h"

namespace dirka {

/// How the new file is made: without a name until the rename where the file system allows it, or
/// under its temporary name from the start, as on file systems without unnamed files.
enum class NewFileName { UnnamedWherePossible, NamedFromStart };

/// What a replacement does when this user may not give the new file the old one's owner and group.
enum class OldOwner { KeptWherePossible, MustBeKept };

struct ReplaceOptions {
  /// The permission bits of a file that did not exist, less the umask.
  unsigned newFileMode = 0666;
  /// KeptWherePossible: the new file is this user's then; MustBeKept: the replacement fails with
  /// EPERM and changes nothing.
  OldOwner oldOwner = OldOwner::KeptWherePossible;
  NewFileName naming = NewFileName::UnnamedWherePossible;
  /// Unflushed: neither the new file nor the rename is flushed, for a file that is only a cache
  /// (after a crash its name may hold the old file, the new one or an empty one).
  Durability durability = Durability::Flushed;
};

/// The start of the temporary names of the copies for the file `name`.
std::string copyNamePrefix(const std::string& name);

/// Makes `bytes` the whole contents of the entry `place.name` of the directory `place.directory`
/// (made when missing). The new file keeps the old one's permission bits (a write would have
/// cleared the set-user and set-group bits, so they are not kept), owner and group. Interrupts are
/// held back and the file size signal is ignored meanwhile. Returns the errno of a failure (EISDIR
/// or EINVAL where a directory, link, FIFO or device is at the name); on failure the old file is
/// as it was and no new file is left.
HostError replaceByRename(const PlacedName& place, std::string_view bytes,
                          const ReplaceOptions& options = {});

}  // namespace dirka
