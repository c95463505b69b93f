#pragma once
// Drives mapped onto the Linux file system: C: is "/", more come from DIRKA_DRIVES
// ("D=/srv/data;E=/media/usb"). Each drive keeps its own current directory for the run.

#include <map>
#include <string>

#include "platform/drives.h"
#include "platform/host/files/alias_cache.h"
#include "platform/host_paths.h"

namespace dirka {

class HostDrives : public Drives, public HostPaths {
public:
  /// Reads the drive map and the working directory; a malformed map entry is ignored. The aliases
  /// of the directories on the way come from `ancestors` where it keeps them.
  HostDrives(const char* driveMap, const std::string& workingDirectory, AliasCache* ancestors = nullptr);

  int currentDrive() const override { return current_; }
  void selectDrive(int drive) override;
  DosError currentDirectory(int drive, std::string& path) const override;
  /// Fails with 3 when the directory does not exist, and with the error of readFailureOf when a
  /// directory on the way cannot be read whole (its aliases would be guesses).
  DosError changeDirectory(std::string_view path) override;
  std::string changeFailureText() const override { return changeFailure_; }
  HostPathKind hostPathKind(std::string_view path) const override;
  NamedEntry entryNamed(std::string_view dosDirectory, std::string_view hostName) const override;

  /// The host path of the current directory of the current drive.
  std::string currentHostDirectory() const;
  /// Whether the current directory of the current drive is that drive's root.
  bool atDriveRoot() const;
  /// The host path of a DOS directory path (drive optional, relative to that drive's current
  /// directory), never shortened; empty with the DOS error in `error` when it cannot be resolved.
  std::string hostPathOf(std::string_view dosPath, int& error) const;

private:
  struct Drive {
    std::string root;         // host path of the drive root, without trailing "/" ("" for "/")
    std::string current;      // DOS form without leading backslash, in aliases
    std::string currentHost;  // host path below the root, with a leading "/" ("" at the root)
    std::map<std::string, std::string> known;  // directories entered in this run: DOS form -> host
    int guessFailure = 0;                      // the errno that left the aliases of `current` guessed, or 0
  };
  struct Resolved {
    int error = 0;
    int hostError = 0;  // the errno behind a failure to read a directory, when there is one
    int drive = 0;      // the drive the path names
    std::string host;   // below the drive root
    std::string dos;    // the same directory in aliases
  };
  Resolved resolve(std::string_view dosPath) const;
  void enterWorkingDirectory(const std::string& workingDirectory, AliasCache* ancestors);

  std::map<int, Drive> drives_;
  int current_ = 2;
  std::string changeFailure_;
};

}  // namespace dirka
