#pragma once
// The in-memory PC that tests run the program on: a cell grid whose bytes tests read, a settable
// video mode and rows byte, scripted keys, a log of tones and delays, in-memory drives whose entries
// carry exact DOS names, attributes, date-times and sizes, report files kept in memory, and
// injectable DOS errors.

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos_attributes.h"
#include "platform/dos_date_time.h"
#include "platform/platform.h"

namespace dirka {

struct SoundEvent {
  enum Kind { ToneOn, ToneOff, Delay } kind;
  int value;  // hertz for ToneOn, milliseconds for Delay
  bool operator==(const SoundEvent&) const = default;
};

class MemoryConsole : public Console {
public:
  explicit MemoryConsole(int rows) : Console(rows) {}
  /// Queues keys; a key without a character code is queued as 0 followed by its second code.
  void pushKeys(std::string_view keys);
  void pushKey(int code) { keys_.push_back(code); }
  size_t pendingKeys() const { return keys_.size(); }
  /// Makes the queued keys the whole input: once they are used up, a read finds its end. Without
  /// it an exhausted script answers Enter for ever, as a user pressing Enter would.
  void endInput() { endsAfterKeys_ = true; }

  int readKey() override;
  bool inputEnded() const override { return ended_; }
  bool inputGaveKeys() const override { return gaveKeys_; }
  void toneOn(int hertz) override { sounds.push_back({SoundEvent::ToneOn, hertz}); }
  void toneOff() override { sounds.push_back({SoundEvent::ToneOff, 0}); }
  void delay(int milliseconds) override { sounds.push_back({SoundEvent::Delay, milliseconds}); }

  /// Row y as text (CP437 bytes), trailing blanks kept.
  std::string rowText(int y) const;
  /// Rows scrolled off the top so far, oldest first.
  std::vector<std::string> scrolledOff;
  std::vector<SoundEvent> sounds;
  int keyReads = 0;

protected:
  void rowScrollingOff(int row) override { scrolledOff.push_back(rowText(row)); }

private:
  std::deque<int> keys_;
  bool endsAfterKeys_ = false;
  bool ended_ = false;
  bool gaveKeys_ = false;
};

struct MemoryEntry {
  std::string name;  // DOS name as the search returns it
  uint8_t attribute = ArchiveBit;
  uint32_t dateTime = 0;
  int64_t size = 0;
  std::string hostName;  // the host's own name when it is not the DOS name (a long name)
};

class MemoryPc final : public Drives,
                       public DirectorySearch,
                       public DiskSpace,
                       public ReportDevice,
                       public Process,
                       public Bios,
                       public ExecutableFile,
                       public HostPaths,
                       public SettingsStore {
public:
  explicit MemoryPc(int rows = 25);

  // Drives and their contents. Paths are DOS paths such as "C:\\WORK\\SUB".
  /// A drive with these figures, or one whose figures cannot be asked for (a failed status).
  void addDrive(char letter, Result<DiskFreeSpace> figures = defaultFigures());
  void addDirectory(const std::string& path, uint32_t dateTime = 0, uint8_t attribute = DirectoryBit);
  void addFile(const std::string& path, int64_t size, uint32_t dateTime = 0, uint8_t attribute = ArchiveBit);
  void setCurrent(char drive, const std::string& directory);
  /// Gives the entry at this DOS path a host name of its own, such as "Long Name File.txt".
  void setHostName(const std::string& path, const std::string& hostName);
  /// A change of directory to this path (upper case, as given to the change) fails with the status.
  void failChangeDirectory(const std::string& path, Status failure) { changeFailures_[path] = failure; }
  static DiskFreeSpace defaultFigures();

  /// Installs this PC as the platform.
  void install();

  MemoryConsole console;
  uint8_t mode = 3;
  uint8_t rows = 24;
  uint8_t printer = 0x90;
  std::vector<std::string> args;
  std::string exePath = "C:\\UTIL\\DIRKA.EXE";
  std::vector<std::string> warnings;
  /// The lines given to reportFailure, in order.
  std::vector<std::string> failureReports;

  // Report devices: what was written to each name, a failure for the next open, and one for every
  // write and close.
  std::map<std::string, std::string> reports;
  Status nextOpenError;
  Status writeFailure;
  std::string lastReportName;
  bool reportClosed = false;
  bool reportAbandoned = false;

  // Settings write-back.
  std::vector<std::vector<uint8_t>> writtenBlocks;
  Status writeBlockError;

  // The user's settings files: what each path holds (a path missing from the map has no file),
  // whether the executable may be rewritten, and an error for the next file written.
  std::string configDirectory = "/home/user/.config/dirka";
  std::map<std::string, UserFileText> userFiles;
  bool exeRewritable = true;
  Status writeUserFileError;
  std::vector<std::string> writtenUserFiles;
  /// Puts a readable settings file of this text in the named program's place.
  void putUserFile(const std::string& program, const std::string& text);

  // Drives
  int currentDrive() const override { return current_; }
  void selectDrive(int drive) override;
  Result<std::string> currentDirectory(int drive) const override;
  Status changeDirectory(std::string_view path) override;
  // DirectorySearch
  Status findFirst(std::string_view spec, uint8_t searchAttribute, SearchRecord& record) override;
  Status findNext(SearchRecord& record) override;
  // DiskSpace
  Result<DiskFreeSpace> diskFreeSpace() override;
  // ReportDevice
  Status open(std::string_view name) override;
  Status write(std::string_view bytes) override;
  Status close() override;
  void abandon() override { reportAbandoned = true; }
  // Process
  std::vector<std::string> arguments() const override { return args; }
  std::string ownExePath() const override { return exePath; }
  void warn(const std::string& message) override { warnings.push_back(message); }
  void reportFailure(const std::string& message) override { failureReports.push_back(message); }
  // Bios
  uint8_t videoMode() const override { return mode; }
  uint8_t rowsByte() const override { return rows; }
  uint8_t printerStatus() override { return printer; }
  // ExecutableFile
  Status writeSettingsBlock(std::string_view marker, const uint8_t* block, size_t size) override;
  // HostPaths: drive C: stands for the host root, so "/WORK/A.TXT" is C:\WORK\A.TXT.
  HostPathKind hostPathKind(std::string_view path) const override;
  NamedEntry entryNamed(std::string_view dosDirectory, std::string_view hostName) const override;
  // SettingsStore
  std::string userFilePath(std::string_view program) const override;
  std::string shownPath(const std::string& path) const override;
  UserFileText readUserFile(const std::string& path, size_t limit) const override;
  bool executableRewritable() const override { return exeRewritable; }
  Status writeUserFile(const std::string& path, std::string_view text) override;

private:
  struct Directory {
    std::vector<MemoryEntry> entries;
  };
  struct Drive {
    Result<DiskFreeSpace> figures = DiskFreeSpace{};
    std::string current;                           // without leading backslash
    std::map<std::string, Directory> directories;  // key: path without drive, "" for the root
  };
  /// Drive index and directory key of a DOS path relative to the drive's current directory.
  std::optional<std::pair<int, std::string>> resolve(std::string_view path) const;

  std::map<int, Drive> drives_;
  std::map<std::string, Status> changeFailures_;
  int current_ = 2;
  std::string searchSpec_;
  uint8_t searchAttribute_ = 0;
  std::vector<MemoryEntry> searchEntries_;
  size_t searchNext_ = 0;
};

}  // namespace dirka
