#pragma once
// Writing new contents into a file where it is, as a shell's ">" does: the file keeps its inode, its
// other names, owner, mode, access control lists and extended attributes. Room for the new
// contents is taken before any old byte is overwritten, so that the usual failures (a full disk, a
// quota, the file size limit) leave the file as it was.

#include <string_view>

#include "platform/host/files/host_error.h"
#include "platform/host/files/spool_file.h"

namespace dirka {

/// Whether the new contents are flushed to disk before writeInPlace returns. Settings are; a
/// report, which the next run makes again, is not.
enum class Durability { Flushed, Unflushed };

/// Makes `bytes` the whole contents of the regular file open for writing on `fd`. Interrupts are
/// held back and the file size signal is ignored meanwhile. Returns the errno of a failure; on
/// EFBIG, ENOSPC and EDQUOT the file is as it was. (A file whose old blocks cannot be overwritten without
/// new room, such as a sparse file or one on a copy-on-write file system, can still be left with a
/// mix when the disk fills.)
HostError writeInPlace(int fd, std::string_view bytes, Durability durability);
/// The same, with the bytes of `spool` for the new contents.
HostError writeInPlace(int fd, const SpoolFile& spool, Durability durability);

}  // namespace dirka
