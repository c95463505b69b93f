/*
 * Plays the PC's drives, devices and settings files from maps, queues and plain fields. Each drive
 * keeps a flat map from directory path to entries, and resolve turns a DOS path into a drive index
 * and a key of that map. It expands paths against the installed platform's drives, so relative
 * paths mean this PC's directories only after install. A search is started by findFirst and
 * carried on by findNext through shared search fields. Device and settings calls record what they
 * were given in public fields and return the errors a test has put there.
 */
#include "platform/pc/memory_pc.h"

#include <utility>

#include "platform/dos_match.h"
#include "platform/path_expansion.h"

namespace dirka {

void MemoryConsole::pushKeys(std::string_view keys) {
  // Through uint8_t, characters above 127 become codes 128 to 255 instead of negative numbers
  // where char is signed.
  for (char c : keys) keys_.push_back(static_cast<uint8_t>(c));
}

int MemoryConsole::readKey() {
  ++keyReads;
  if (keys_.empty()) {
    // The end shows only after a read that finds the queue empty, not after the one that takes the
    // last key.
    ended_ = ended_ || endsAfterKeys_;
    return 13;  // an exhausted script answers Enter, so every run ends
  }
  gaveKeys_ = true;
  const int code = keys_.front();
  keys_.pop_front();
  return code;
}

std::string MemoryConsole::rowText(int y) const {
  std::string text;
  for (int x = 1; x <= CellGrid::Columns; ++x) text += static_cast<char>(grid().cell(x, y).character);
  return text;
}

// The BIOS rows byte holds the number of rows less one: 24 for a 25-row screen.
MemoryPc::MemoryPc(int screenRows) : console(screenRows), rows(static_cast<uint8_t>(screenRows - 1)) {
  addDrive('C');
}

DiskFreeSpace MemoryPc::defaultFigures() {
  // A cluster is 4 * 512 = 2048 bytes, so 1000 free clusters make 2048000 bytes free out of
  // 20480000.
  DiskFreeSpace figures;
  figures.sectorsPerCluster = 4;
  figures.bytesPerSector = 512;
  figures.availableClusters = 1000;
  figures.freeClusters = 1000;
  figures.totalClusters = 10000;
  return figures;
}

void MemoryPc::addDrive(char letter, Result<DiskFreeSpace> figures) {
  Drive& drive = drives_[letter - 'A'];
  drive.figures = figures;
  // The lookup itself creates the root under the empty key. Adding a drive again replaces its
  // figures and keeps its directories.
  drive.directories[""];
}

namespace {
// "WORK\SUB" gives "WORK" and "SUB"; "WORK" gives the root's empty key and "WORK".
std::pair<std::string, std::string> splitParent(const std::string& key) {
  const size_t cut = key.rfind('\\');
  if (cut == std::string::npos) return {"", key};
  return {key.substr(0, cut), key.substr(cut + 1)};
}
}  // namespace

void MemoryPc::addDirectory(const std::string& path, uint32_t dateTime, uint8_t attribute) {
  const auto where = resolve(path);
  if (!where) return;
  Drive& drive = drives_[where->first];
  const std::string& key = where->second;
  // A directory added twice keeps its first date-time and attribute. The root is always found
  // here, so it gets no entry of its own.
  if (drive.directories.count(key)) return;
  const auto [parent, name] = splitParent(key);
  // Add parents first. A parent missing here is created by the lookup, but without an entry in its
  // own parent or the two dot entries, and adding it later returns at the check above.
  drive.directories[parent].entries.push_back({name, attribute, dateTime, 0, {}});
  Directory& created = drive.directories[key];
  created.entries.push_back({".", DirectoryBit, dateTime, 0, {}});
  created.entries.push_back({"..", DirectoryBit, dateTime, 0, {}});
}

void MemoryPc::addFile(const std::string& path, int64_t size, uint32_t dateTime, uint8_t attribute) {
  const auto where = resolve(path);
  if (!where) return;
  const auto [parent, name] = splitParent(where->second);
  // Duplicates are not looked for: the same path added twice is listed twice.
  drives_[where->first].directories[parent].entries.push_back({name, attribute, dateTime, size, {}});
}

void MemoryPc::setHostName(const std::string& path, const std::string& hostName) {
  const auto where = resolve(path);
  if (!where) return;
  const auto [parent, name] = splitParent(where->second);
  for (MemoryEntry& entry : drives_[where->first].directories[parent].entries) {
    if (entry.name == name) entry.hostName = hostName;
  }
}

void MemoryPc::setCurrent(char drive, const std::string& directory) {
  current_ = drive - 'A';
  // Stored as given, so it must already have the form of a directory key: upper case, no drive or
  // leading backslash, "" for the root. findFirst looks it up with at(), which throws when there
  // is no such directory.
  drives_[current_].current = directory;
}

void MemoryPc::install() {
  // The platform gets pointers to this object and its console, so the object must stay alive and
  // in place while installed.
  installPlatform(Platform{this, this, this, this, this, this, &console, this, this, this});
}

std::optional<std::pair<int, std::string>> MemoryPc::resolve(std::string_view path) const {
  const std::string full = expandPath(path);
  const int drive = full[0] - 'A';
  if (!drives_.count(drive)) return std::nullopt;
  // An expanded path has at least three characters. "C:\WORK\" loses "C:\" and then its last
  // backslash, leaving "WORK" with drive 2; "C:\" leaves the root's empty key.
  std::string key = full.substr(3);
  if (!key.empty() && key.back() == '\\') key.pop_back();
  return std::make_pair(drive, key);
}

HostPathKind MemoryPc::hostPathKind(std::string_view path) const {
  // Expansion turns "/" into "\" and upper-cases, so "/work/a.txt" finds A.TXT in the directory
  // WORK.
  const auto where = resolve("C:" + std::string(path));
  if (!where) return HostPathKind::Missing;
  const Drive& drive = drives_.at(where->first);
  if (drive.directories.count(where->second)) return HostPathKind::Directory;
  const auto [parent, name] = splitParent(where->second);
  const auto directory = drive.directories.find(parent);
  if (directory == drive.directories.end()) return HostPathKind::Missing;
  for (const MemoryEntry& entry : directory->second.entries) {
    if (entry.name == name) return HostPathKind::File;
  }
  return HostPathKind::Missing;
}

NamedEntry MemoryPc::entryNamed(std::string_view dosDirectory, std::string_view hostName) const {
  const auto where = resolve(dosDirectory);
  if (!where) return {};
  const Drive& drive = drives_.at(where->first);
  const auto directory = drive.directories.find(where->second);
  // The dot entries are in the list for searches, but are not names to be found here.
  if (directory == drive.directories.end() || hostName == "." || hostName == "..") return {};
  for (const MemoryEntry& entry : directory->second.entries) {
    // An entry with a host name of its own is found by that name alone, not by its DOS name; the
    // comparison heeds case.
    if ((entry.hostName.empty() ? entry.name : entry.hostName) != hostName) continue;
    const bool isDirectory = (entry.attribute & DirectoryBit) != 0;
    return {isDirectory ? HostPathKind::Directory : HostPathKind::File, entry.name};
  }
  return {};
}

void MemoryPc::selectDrive(int drive) {
  // An unknown drive leaves the selection as it was; a caller can tell only by asking for the
  // current drive.
  if (drives_.count(drive)) current_ = drive;
}

Result<std::string> MemoryPc::currentDirectory(int drive) const {
  const auto found = drives_.find(drive);
  if (found == drives_.end()) return Status(DosError::InvalidDrive);
  return found->second.current;
}

Status MemoryPc::changeDirectory(std::string_view path) {
  // Looked up by the text as given, before it is resolved, so a failure can be set for a path that
  // does not exist.
  const auto failure = changeFailures_.find(std::string(path));
  if (failure != changeFailures_.end()) return failure->second;
  const auto where = resolve(path);
  if (!where) return Status(DosError::InvalidDrive);
  Drive& drive = drives_[where->first];
  if (!drive.directories.count(where->second)) return Status(DosError::PathNotFound);
  // Changes the current directory of the path's drive without selecting that drive, as DOS does.
  drive.current = where->second;
  return Status();
}

Status MemoryPc::findFirst(std::string_view spec, uint8_t searchAttribute, SearchRecord& record) {
  searchSpec_ = spec;
  searchAttribute_ = searchAttribute;
  const Drive& drive = drives_.at(current_);
  // The search runs on a copy, so entries added or renamed meanwhile do not disturb it. There is
  // one search at a time, in the current directory of the current drive.
  searchEntries_ = drive.directories.at(drive.current).entries;
  searchNext_ = 0;
  const Status first = findNext(record);
  // DOS tells an empty search from a finished one: nothing at all is FileNotFound, while the end
  // after a match stays NoMoreFiles.
  return first.error() == DosError::NoMoreFiles ? Status(DosError::FileNotFound) : first;
}

Status MemoryPc::findNext(SearchRecord& record) {
  while (searchNext_ < searchEntries_.size()) {
    // The position moves on before the tests, so a rejected entry is not met again.
    const MemoryEntry& entry = searchEntries_[searchNext_++];
    if (!dosNameMatches(entry.name, searchSpec_)) continue;
    if (!dosAttributeEligible(entry.attribute, searchAttribute_)) continue;
    record.attribute = entry.attribute;
    record.dateTime = entry.dateTime;
    record.size = entry.size;
    record.name = entry.name;
    return Status();
  }
  return Status(DosError::NoMoreFiles);
}

Result<DiskFreeSpace> MemoryPc::diskFreeSpace() { return drives_.at(current_).figures; }

Status MemoryPc::open(std::string_view name) {
  // The exchange clears the error, so it fails one open only. That open leaves the last report's
  // name and flags untouched.
  if (!nextOpenError.ok()) return std::exchange(nextOpenError, Status());
  lastReportName = name;
  // Opening a name again starts its report from nothing.
  reports[lastReportName].clear();
  reportClosed = false;
  reportAbandoned = false;
  return Status();
}

Status MemoryPc::write(std::string_view bytes) {
  if (writeFailure.ok()) reports[lastReportName] += bytes;
  return writeFailure;
}

Status MemoryPc::close() {
  // Marked closed even when the close returns the injected failure.
  reportClosed = true;
  return writeFailure;
}

Status MemoryPc::writeSettingsBlock(std::string_view, const uint8_t* block, size_t size) {
  if (!writeBlockError.ok()) return writeBlockError;
  // The bytes are copied, so the caller's block need not outlive the call.
  writtenBlocks.emplace_back(block, block + size);
  return Status();
}

std::string MemoryPc::userFilePath(std::string_view program) const {
  return configDirectory + "/" + std::string(program) + ".conf";
}

std::string MemoryPc::shownPath(const std::string& path) const {
  const std::string home = "/home/user/";
  // rfind from position 0 matches only at the start: "/home/user/.config" becomes "~/.config", and
  // other paths are returned whole.
  return path.rfind(home, 0) == 0 ? "~/" + path.substr(home.size()) : path;
}

void MemoryPc::putUserFile(const std::string& program, const std::string& text) {
  userFiles[userFilePath(program)] = UserFileText{UserFileText::State::Read, text, {}};
}

UserFileText MemoryPc::readUserFile(const std::string& path, size_t limit) const {
  const auto found = userFiles.find(path);
  if (found == userFiles.end()) return {};
  UserFileText file = found->second;
  // One byte beyond the limit is kept so that the caller can see the file is too long: with limit
  // 100, a text of 150 bytes comes back as 101.
  if (file.text.size() > limit + 1) file.text.resize(limit + 1);
  return file;
}

Status MemoryPc::writeUserFile(const std::string& path, std::string_view text) {
  if (!writeUserFileError.ok()) return writeUserFileError;
  userFiles[path] = UserFileText{UserFileText::State::Read, std::string(text), {}};
  // A path is listed once for each successful write, repeats included.
  writtenUserFiles.push_back(path);
  return Status();
}

}  // namespace dirka
