/*
 * Maps DOS drive letters to host directories and keeps, for each drive, a current directory in two
 * forms: DOS text and the host path below the drive's root. The constructor builds the table and
 * picks the current drive; afterwards selectDrive and changeDirectory alter that state, and
 * hostPathOf turns a DOS path into an existing host directory. Roots and host parts carry no
 * trailing slash, so the host root is an empty string and joining the two gives a path.
 */
#include "platform/host/host_drives.h"

#include <sys/stat.h>

#include <vector>

#include "platform/path_expansion.h"

namespace dirka {

namespace {

std::string withoutTrailingSlash(std::string path) {
  while (!path.empty() && path.back() == '/') path.pop_back();
  return path;
}

bool isDirectory(const std::string& hostPath) {
  struct stat info{};
  return ::stat(hostPath.empty() ? "/" : hostPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return text;
}

}  // namespace

HostDrives::HostDrives(const char* driveMap, const std::string& workingDirectory) {
  drives_[2] = Drive{"", "", ""};
  if (driveMap != nullptr) {
    std::string map(driveMap);
    size_t start = 0;
    while (start <= map.size()) {
      size_t end = map.find(';', start);
      if (end == std::string::npos) end = map.size();
      const std::string item = map.substr(start, end - start);
      start = end + 1;
      if (item.size() < 3 || item[1] != '=' || item[2] != '/') continue;
      // Clearing bit 0x20 upper-cases a letter, so 'd' (0x64) becomes 'D' (0x44); the range test
      // then drops whatever is not a letter.
      const char letter = static_cast<char>(item[0] & ~0x20);
      // C: stays the host root, so that every working directory lies on some drive.
      if (letter < 'A' || letter > 'Z' || letter == 'C') continue;
      // "d=/mnt/data/" becomes root "/mnt/data" at index 3. A later item for the same letter
      // replaces the earlier one.
      drives_[letter - 'A'] = Drive{withoutTrailingSlash(item.substr(2)), "", ""};
    }
  }
  // The current drive is the one whose root is the longest prefix of the working directory.
  size_t best = 0;
  for (auto& [index, drive] : drives_) {
    const std::string& root = drive.root;
    // The root must end at a component boundary: "/mnt/d" does not claim "/mnt/data".
    const bool prefix = workingDirectory.compare(0, root.size(), root) == 0 &&
                        (workingDirectory.size() == root.size() || workingDirectory[root.size()] == '/');
    // The empty root of C: can never be longer than best, so index 2 has its own condition and
    // wins only while no longer root has matched.
    if (prefix && (root.size() > best || (index == 2 && best == 0))) {
      best = root.size();
      current_ = index;
    }
  }
  Drive& drive = drives_[current_];
  drive.currentHost = withoutTrailingSlash(workingDirectory.substr(drive.root.size()));
  std::string dos = drive.currentHost;
  if (!dos.empty() && dos[0] == '/') dos.erase(0, 1);
  for (char& c : dos) {
    if (c == '/') c = '\\';
  }
  drive.current = upper(dos);
}

// An unmapped drive leaves the current one selected, without any report.
void HostDrives::selectDrive(int drive) {
  if (drives_.count(drive)) current_ = drive;
}

int HostDrives::currentDirectory(int drive, std::string& path) const {
  const auto found = drives_.find(drive);
  if (found == drives_.end()) return 15;
  path = found->second.current;
  return 0;
}

std::string HostDrives::currentHostDirectory() const {
  const Drive& drive = drives_.at(current_);
  const std::string path = drive.root + drive.currentHost;
  return path.empty() ? "/" : path;
}

std::string HostDrives::hostPathOf(std::string_view dosPath, int& error) const {
  const std::string full = expandPath(dosPath);
  const auto found = drives_.find(full[0] - 'A');
  if (found == drives_.end()) {
    error = 15;
    return {};
  }
  // Case-blind lookup of each component below the drive root.
  std::string host = found->second.root;
  size_t start = 3;
  while (start < full.size()) {
    size_t end = full.find('\\', start);
    if (end == std::string::npos) end = full.size();
    const std::string part = full.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    host += "/" + part;
    // The spelling from expandPath is tried first, then the all-lower-case one. The second is not
    // checked here; the test after the loop rejects a path that does not exist.
    if (!isDirectory(host)) {
      std::string lower = part;
      for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
      }
      host.resize(host.size() - part.size());
      host += lower;
    }
  }
  if (!isDirectory(host)) {
    error = 3;
    return {};
  }
  error = 0;
  return host.empty() ? "/" : host;
}

int HostDrives::changeDirectory(std::string_view path) {
  int error = 0;
  const std::string host = hostPathOf(path, error);
  if (error != 0) return error;
  const std::string full = expandPath(path);
  // hostPathOf has already found this drive, so the lookup does not add an entry.
  Drive& drive = drives_[full[0] - 'A'];
  std::string dos = full.substr(3);
  if (!dos.empty() && dos.back() == '\\') dos.pop_back();
  drive.current = dos;
  drive.currentHost = host.substr(drive.root.size());
  // hostPathOf returns "/" for the host root, which the table keeps as an empty string.
  if (drive.currentHost == "/") drive.currentHost.clear();
  return 0;
}

}  // namespace dirka
