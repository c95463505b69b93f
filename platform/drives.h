#pragma once
// Drives and directories: the current drive, the current directory of each drive, and changing them.

#include <string>
#include <string_view>

namespace dirka {

class Drives {
public:
  virtual ~Drives() = default;
  /// The current drive, 0 for A.
  virtual int currentDrive() const = 0;
  /// Selects a drive; an unmapped drive is ignored, so reading the current drive back tells.
  virtual void selectDrive(int drive) = 0;
  /// The current directory of a drive without drive or leading backslash ("" at the root, "WORK\OLD"),
  /// in upper-case short names. Returns 0 or a DOS error number (15 for an unmapped drive).
  virtual int currentDirectory(int drive, std::string& path) const = 0;
  /// Changes the current directory of the drive the path names (or of the current drive); "/" is
  /// accepted like "\". Returns 0 or a DOS error number (3 when the directory does not exist).
  virtual int changeDirectory(std::string_view path) = 0;
  /// The host's reason for the failure of the last change of directory ("permission denied"), or
  /// empty when it succeeded or the host has no words for it.
  virtual std::string changeFailureText() const { return {}; }
};

}  // namespace dirka
