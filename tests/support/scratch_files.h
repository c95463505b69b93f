#pragma once
// Files of the host tests: a private directory of the test's own, removed with all it holds, and
// whole files read, written and looked at.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace dirka {

/// A new, empty directory under the temporary directory, named `<prefix>XXXXXX`, removed with
/// everything in it when destroyed (also after the test took its own write permission away).
class ScratchDirectory {
public:
  explicit ScratchDirectory(const std::string& prefix);
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::filesystem::path& path() const { return path_; }

private:
  std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);

/// The permission bits with the set-user, set-group and sticky bits; 0 for a missing file.
unsigned modeOf(const std::filesystem::path& path);

/// Runs `write` with the file size limit set to `bytes` and returns what it returns; the limit
/// is put back afterwards.
int underFileSizeLimit(size_t bytes, const std::function<int()>& write);

/// The names in a directory, sorted.
std::vector<std::string> namesIn(const std::filesystem::path& directory);

}  // namespace dirka
