/*
 * Gives host tests a directory of their own and small helpers to write, read and inspect files,
 * and to make writes fail at a chosen size.
 */
#include "support/scratch_files.h"

#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace dirka {

namespace fs = std::filesystem;

ScratchDirectory::ScratchDirectory(const std::string& prefix) {
  std::string name = (fs::temp_directory_path() / (prefix + "XXXXXX")).string();
  // mkdtemp() replaces the X characters in place, so name holds the real path afterwards.
  if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot make a directory " + name);
  path_ = name;
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  // Without the owner's permissions back, the entries could not be removed; errors are dropped
  // because a destructor must not throw.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

// A file that cannot be opened reads as an empty string.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

unsigned modeOf(const fs::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

std::vector<std::string> namesIn(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory))
    names.push_back(entry.path().filename().string());
  // directory_iterator promises no order.
  std::sort(names.begin(), names.end());
  return names;
}

int underFileSizeLimit(size_t bytes, const std::function<int()>& write) {
  rlimit previous{};
  ::getrlimit(RLIMIT_FSIZE, &previous);
  // Only the soft limit changes, so it can be raised again. A write past it also raises SIGXFSZ,
  // which ends a process that neither ignores nor handles it.
  const rlimit limit{bytes, previous.rlim_max};
  ::setrlimit(RLIMIT_FSIZE, &limit);
  const int result = write();
  ::setrlimit(RLIMIT_FSIZE, &previous);
  return result;
}

}  // namespace dirka
