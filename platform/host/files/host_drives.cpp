#include "platform/host/files/host_drives.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/cp437.h"
#include "platform/host/files/host_directory_reader.h"
#include "platform/host/files/long_paths.h"
#include "platform/host/files/short_names.h"
#include "platform/path_components.h"
#include "platform/path_expansion.h"

namespace dirka {

namespace {

std::string withoutTrailingSlash(std::string path) {
  while (!path.empty() && path.back() == '/') path.pop_back();
  return path;
}

bool isDirectory(const std::string& hostPath) {
  struct stat info {};
  return statHostPath(rootIfEmpty(hostPath), info) == 0 && S_ISDIR(info.st_mode);
}

// Two DOS names in code page 437, equal ignoring case as DOS compares them.
bool sameDosName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (cp437ToUpper(static_cast<uint8_t>(a[i])) != cp437ToUpper(static_cast<uint8_t>(b[i]))) return false;
  }
  return true;
}

// Whether a DOS path below a drive root is `directory` or lies inside it.
bool liesIn(std::string_view path, std::string_view directory) {
  return path.substr(0, directory.size()) == directory &&
         (path.size() == directory.size() || path[directory.size()] == '\\');
}

struct Component {
  bool found = false;
  std::string name;        // the host name
  std::string alias;       // its DOS alias
  bool directory = false;  // known to be a directory (found by name); an alias match is not checked
};

std::string aliasIn(const PackedNames& names, size_t index) {
  return std::string(shortNameIn(names, index).view());
}

// The host entry a DOS path component names: a name equal to it ignoring case (the exact byte match
// if there are several, else the first in byte order), else the name whose alias it is. Only the
// last needs the aliases of the whole directory.
Component findComponent(const HostDirectoryListing& listing, const std::string& hostDirectory,
                        const std::string& part) {
  const PackedNames& names = listing.names;
  // A path component names a directory, so a file of the same name is no candidate.
  const auto isDirectoryEntry = [&](size_t i) {
    const HostEntryType type = listing.types[i];
    if (type == HostEntryType::Directory) return true;
    if (type != HostEntryType::Link && type != HostEntryType::Unknown) return false;
    return isDirectory(joinHostPath(hostDirectory, std::string(names[i])));
  };
  size_t best = names.size();
  for (size_t i = 0; i < names.size(); ++i) {
    // Host names are UTF-8; the component is in code page 437, as typed names are converted.
    const std::string name = utf8ToCp437(names[i]);
    if (!sameDosName(name, part) || !isDirectoryEntry(i)) continue;
    if (name == part) {
      best = i;
      break;
    }
    if (best == names.size() || names[i] < names[best]) best = i;
  }
  if (best < names.size()) return {true, std::string(names[best]), aliasIn(names, best), true};
  std::vector<ShortName> aliases(names.size());
  makeShortNames(names, aliases);
  for (size_t i = 0; i < names.size(); ++i) {
    if (sameDosName(aliases[i].view(), part)) {
      return {true, std::string(names[i]), std::string(aliases[i].view()), false};
    }
  }
  return {};
}

// The alias of an ASCII name that is already 8.3 when no byte-smaller case twin of it is in the
// directory: each twin is looked up by name, which beats reading a large directory. False when the
// name is of another kind, when reading is the cheaper way, or when a twin is there.
bool plainAliasByLookup(int directory, const std::string& name, std::string& alias) {
  ShortName text;
  if (!isPlainShortName(name, text)) return false;
  std::vector<size_t> letters;
  for (size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c >= 0x80) return false;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) letters.push_back(i);
  }
  // A look-up costs about as much as reading 512 bytes of directory records.
  struct stat info {};
  if (::fstat(directory, &info) != 0 ||
      (size_t{1} << letters.size()) > static_cast<size_t>(info.st_size) / 512) {
    return false;
  }
  for (size_t mask = 1; mask < (size_t{1} << letters.size()); ++mask) {
    std::string twin = name;
    for (size_t bit = 0; bit < letters.size(); ++bit) {
      if (mask & (size_t{1} << bit)) twin[letters[bit]] ^= 0x20;
    }
    if (twin >= name) continue;
    if (::fstatat(directory, twin.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT) return false;
  }
  alias = std::string(text.view());
  return true;
}

}  // namespace

HostDrives::HostDrives(const char* driveMap, const std::string& workingDirectory, AliasCache* ancestors) {
  drives_[2] = Drive{};
  if (driveMap != nullptr) {
    const std::string map(driveMap);
    for (const std::string_view entry : pathComponents(map, ';')) {
      const std::string item(entry);
      if (item.size() < 3 || item[1] != '=' || item[2] != '/') continue;
      const char letter = static_cast<char>(cp437ToUpper(static_cast<uint8_t>(item[0])));
      // C: stays the host root, so that every working directory lies on some drive.
      if (letter < 'A' || letter > 'Z' || letter == 'C') continue;
      drives_[letter - 'A'].root = withoutTrailingSlash(item.substr(2));
    }
  }
  enterWorkingDirectory(workingDirectory, ancestors);
}

// The current drive is the one whose root is the longest prefix of the working directory; its
// current directory is the rest, shown in aliases.
void HostDrives::enterWorkingDirectory(const std::string& workingDirectory, AliasCache* ancestors) {
  size_t best = 0;
  for (const auto& [index, drive] : drives_) {
    const std::string& root = drive.root;
    const bool prefix = workingDirectory.compare(0, root.size(), root) == 0 &&
                        (workingDirectory.size() == root.size() || workingDirectory[root.size()] == '/');
    if (prefix && (root.size() > best || (index == 2 && best == 0))) {
      best = root.size();
      current_ = index;
    }
  }
  Drive& drive = drives_[current_];
  const std::string below = withoutTrailingSlash(workingDirectory.substr(drive.root.size()));
  std::string host;
  std::string dos;
  // Each directory on the way is reached from the one above it, so that a working directory
  // nested deeper than a path the kernel takes in one call still gets its aliases.
  int parent = openHostPath(rootIfEmpty(drive.root), O_PATH | O_DIRECTORY);
  HostError openError = parent < 0 ? HostError::last() : HostError();
  HostError failure;  // the error that left an alias on the way a guess
  for (const std::string_view component : pathComponents(below, '/')) {
    const std::string name(component);
    std::string alias;
    if (parent < 0 && !failure) failure = openError;
    const auto readAlias = [&] {
      const HostDirectoryListing listing = readHostDirectory(parent, ".");
      // An unreadable parent gives no alias; the name stands alone then, as a directory of its
      // own. A directory read in part, or not at all for another reason, would give a guess.
      const DosError readError = dosErrorOf(listing.error, HostStep::ReadDirectory);
      if (listing.error && readError != DosError::AccessDenied && !failure) failure = listing.error;
      AliasRead read{{}, !listing.error};
      const PackedNames& names = listing.names;
      for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
          read.alias = aliasIn(names, i);
          break;
        }
      }
      return read;
    };
    if (parent >= 0 && !plainAliasByLookup(parent, name, alias))
      alias = ancestors != nullptr ? ancestors->aliasOf(parent, name, readAlias) : readAlias().alias;
    const int next = parent < 0 ? -1 : ::openat(parent, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (parent >= 0 && next < 0) openError = HostError::last();
    if (parent >= 0) ::close(parent);
    parent = next;
    if (alias.empty()) alias = makeShortNames({name}).front();
    host += "/" + name;
    dos += (dos.empty() ? "" : "\\") + alias;
  }
  if (parent >= 0) ::close(parent);
  if (ancestors != nullptr) ancestors->save();
  drive.currentHost = host;
  drive.current = dos;
  // Guessed aliases could name another directory: a path through them fails with the failure.
  drive.guessFailure = failure;
  if (!dos.empty() && !failure) drive.known[dos] = host;
}

void HostDrives::selectDrive(int drive) {
  if (drives_.count(drive)) current_ = drive;
}

Result<std::string> HostDrives::currentDirectory(int drive) const {
  const auto found = drives_.find(drive);
  if (found == drives_.end()) return Status(DosError::InvalidDrive);
  return found->second.current;
}

std::string HostDrives::currentHostDirectory() const {
  const Drive& drive = drives_.at(current_);
  return rootIfEmpty(drive.root + drive.currentHost);
}

bool HostDrives::atDriveRoot() const { return drives_.at(current_).currentHost.empty(); }

HostDrives::Resolved HostDrives::resolve(std::string_view dosPath) const {
  Resolved result;
  const std::string full = expandPath(dosPath, *this);
  result.drive = full[0] - 'A';
  const auto found = drives_.find(result.drive);
  if (found == drives_.end()) {
    result.status = Status(DosError::InvalidDrive);
    return result;
  }
  const std::string& root = found->second.root;
  if (!isDirectory(root)) {
    result.status = Status(DosError::PathNotFound);
    return result;
  }
  size_t start = 3;
  const std::string_view below = std::string_view(full).substr(3);
  const Drive& drive = found->second;
  if (drive.guessFailure && liesIn(below, drive.current)) {
    result.status = dosStatus(drive.guessFailure, HostStep::ReadDirectory);
    return result;
  }
  // A directory this run has already been in keeps the host directory it was found as: aliases
  // depend on the names beside them, which other programs may change while this one runs.
  for (const auto& [dos, host] : drive.known) {
    if (liesIn(below, dos) && dos.size() > result.dos.size()) {
      result.host = host;
      result.dos = dos;
      start = 3 + dos.size() + 1;
    }
  }
  const std::string_view rest =
      start < full.size() ? std::string_view(full).substr(start) : std::string_view();
  for (const std::string_view name : pathComponents(rest, '\\')) {
    const std::string part(name);
    const std::string directory = root + result.host;
    const HostDirectoryListing listing = readHostDirectory(directory);
    // A directory read in part could give another entry's alias, or none: its failure is the
    // error, whether or not the name was among what was read.
    if (listing.error) {
      result.status = dosStatus(listing.error, HostStep::ReadDirectory);
      return result;
    }
    const Component component = findComponent(listing, directory, part);
    if (!component.found || !(component.directory || isDirectory(joinHostPath(directory, component.name)))) {
      result.status = Status(DosError::PathNotFound);
      return result;
    }
    result.host += "/" + component.name;
    result.dos += (result.dos.empty() ? "" : "\\") + component.alias;
  }
  return result;
}

Result<std::string> HostDrives::hostPathOf(std::string_view dosPath) const {
  const Resolved resolved = resolve(dosPath);
  if (!resolved.status.ok()) return resolved.status;
  return rootIfEmpty(drives_.at(resolved.drive).root + resolved.host);
}

Status HostDrives::changeDirectory(std::string_view path) {
  const Resolved resolved = resolve(path);
  if (!resolved.status.ok()) return resolved.status;
  Drive& drive = drives_.at(resolved.drive);
  // A directory that cannot be read or searched would list nothing; refuse it instead (the "/."
  // refuses anything that is no directory as well).
  if (accessHostPath(rootIfEmpty(drive.root + resolved.host) + "/.", R_OK | X_OK) != 0)
    return dosStatus(HostError::last(), HostStep::EnterDirectory);
  drive.current = resolved.dos;
  drive.currentHost = resolved.host;
  if (!resolved.dos.empty()) drive.known[resolved.dos] = resolved.host;
  return Status();
}

HostPathKind HostDrives::hostPathKind(std::string_view path) const {
  struct stat info {};
  if (statHostPath(std::string(path), info) != 0) return HostPathKind::Missing;
  return S_ISDIR(info.st_mode) ? HostPathKind::Directory : HostPathKind::File;
}

NamedEntry HostDrives::entryNamed(std::string_view dosDirectory, std::string_view hostName) const {
  const std::string name(hostName);
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) return {};
  const Resolved resolved = resolve(dosDirectory);
  if (!resolved.status.ok()) return {};
  const int directory =
      openHostPath(rootIfEmpty(drives_.at(resolved.drive).root + resolved.host), O_PATH | O_DIRECTORY);
  if (directory < 0) return {};
  NamedEntry entry;
  struct stat info {};
  if (::fstatat(directory, name.c_str(), &info, 0) == 0) {
    entry.kind = S_ISDIR(info.st_mode) ? HostPathKind::Directory : HostPathKind::File;
  } else if (::fstatat(directory, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
    entry.kind = HostPathKind::File;
  }
  // The alias depends on the names beside it, unless the name is already one of its own.
  if (entry.kind != HostPathKind::Missing && !plainAliasByLookup(directory, name, entry.alias)) {
    const HostDirectoryListing listing = readHostDirectory(directory, ".");
    const PackedNames& names = listing.names;
    size_t index = 0;
    while (index < names.size() && names[index] != name) ++index;
    // Not among the names read: it has just been removed, or the directory cannot be read.
    if (index == names.size()) entry = {};
    if (index < names.size()) entry.alias = aliasIn(names, index);
  }
  ::close(directory);
  return entry;
}

}  // namespace dirka
