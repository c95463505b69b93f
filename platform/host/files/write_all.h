#pragma once
// Writing a whole buffer to a file descriptor, retrying short and interrupted writes.

#include <string_view>

namespace dirka {

/// Writes every byte; returns 0, or the errno of the failure (ENOSPC when nothing could be written).
/// Async-signal-safe, so the terminal restore can use it from a signal handler.
int writeAll(int fd, std::string_view bytes);

}  // namespace dirka
