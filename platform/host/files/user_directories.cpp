/*
 * Chooses directories by trying an absolute path first, then a fallback, and returns an empty
 * string when neither exists.
 */
#include "platform/host/files/user_directories.h"

#include <pwd.h>
#include <unistd.h>

namespace dirka {

namespace {

// Stopping at one character turns "//" into "/", not into nothing.
std::string withoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Null, empty and relative values all fail here, which sends callers to their fallback.
bool absolute(const char* path) { return path != nullptr && path[0] == '/'; }

}  // namespace

std::string homeDirectory(const char* home) {
  if (absolute(home)) return withoutTrailingSlashes(home);
  const passwd* entry = ::getpwuid(::geteuid());
  if (entry != nullptr && absolute(entry->pw_dir)) return withoutTrailingSlashes(entry->pw_dir);
  return {};
}

std::string baseDirectory(const char* value, const std::string& home, std::string_view belowHome) {
  if (absolute(value)) return withoutTrailingSlashes(value);
  if (home.empty()) return {};
  return home + "/" + std::string(belowHome);
}

}  // namespace dirka
