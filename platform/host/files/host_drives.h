#pragma once
// Drives mapped onto the Linux file system: C: is "/", more come from DIRKA_DRIVES
// ("D=/srv/data;E=/media/usb"). Each drive keeps its own current directory for the run.

#include <map>
#include <string>

#include "platform/drives.h"
#include "platform/host/files/alias_cache.h"
#include "platform/host/files/host_error.h"
#include "platform/host_paths.h"

namespace dirka {

class HostDrives : public Drives, public HostPaths {
public:
  /// Reads the drive map and the working directory; a malformed map entry is ignored. The aliases
  /// of the directories on the way come from `ancestors` where it keeps them.
  HostDrives(const char* driveMap, const std::string& workingDirectory, AliasCache* ancestors = nullptr);

  int currentDrive() const override { return current_; }
  void selectDrive(int drive) override;
  Result<std::string> currentDirectory(int drive) const override;
  /// Fails with PathNotFound when the directory does not exist, and with the error of reading a
  /// directory (HostStep::ReadDirectory) when one on the way cannot be read whole (its aliases
  /// would be guesses).
  Status changeDirectory(std::string_view path) override;
  HostPathKind hostPathKind(std::string_view path) const override;
  NamedEntry entryNamed(std::string_view dosDirectory, std::string_view hostName) const override;

  /// The host path of the current directory of the current drive.
  std::string currentHostDirectory() const;
  /// Whether the current directory of the current drive is that drive's root.
  bool atDriveRoot() const;
  /// The host path of a DOS directory path (drive optional, relative to that drive's current
  /// directory), never shortened, or the failure to resolve it.
  Result<std::string> hostPathOf(std::string_view dosPath) const;

private:
  struct Drive {
    std::string root;         // host path of the drive root, without trailing "/" ("" for "/")
    std::string current;      // DOS form without leading backslash, in aliases
    std::string currentHost;  // host path below the root, with a leading "/" ("" at the root)
    std::map<std::string, std::string> known;  // directories entered in this run: DOS form -> host
    HostError guessFailure;                    // what left the aliases of `current` guessed, if anything
  };
  struct Resolved {
    Status status;
    int drive = 0;     // the drive the path names
    std::string host;  // below the drive root
    std::string dos;   // the same directory in aliases
  };
  Resolved resolve(std::string_view dosPath) const;
  void enterWorkingDirectory(const std::string& workingDirectory, AliasCache* ancestors);

  std::map<int, Drive> drives_;
  int current_ = 2;
};

}  // namespace dirka
