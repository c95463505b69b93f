#pragma once
// Writing a whole buffer to a file descriptor, retrying short and interrupted writes.

#include <sys/types.h>

#include <string_view>

#include "platform/host/files/host_error.h"

namespace dirka {

/// Writes every byte; returns the errno of a failure (ENOSPC when nothing could be written).
/// Async-signal-safe, so the terminal restore can use it from a signal handler.
HostError writeAll(int fd, std::string_view bytes);

/// Writes every byte into the file at `offset`, leaving the file offset alone; returns the errno
/// of a failure (ENOSPC when nothing could be written).
HostError writeAllAt(int fd, std::string_view bytes, off_t offset);

}  // namespace dirka
