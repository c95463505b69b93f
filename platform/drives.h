#pragma once
// Drives and directories: the current drive, the current directory of each drive, and changing them.

#include <string>
#include <string_view>

#include "platform/dos_error.h"

namespace dirka {

class Drives {
public:
  virtual ~Drives() = default;
  /// The current drive, 0 for A.
  virtual int currentDrive() const = 0;
  /// Selects a drive; an unmapped drive is ignored, so reading the current drive back tells.
  virtual void selectDrive(int drive) = 0;
  /// The current directory of a drive without drive or leading backslash ("" at the root, "WORK\OLD"),
  /// in upper-case short names. Returns the DOS error (InvalidDrive for an unmapped drive).
  virtual DosError currentDirectory(int drive, std::string& path) const = 0;
  /// Changes the current directory of the drive the path names (or of the current drive); "/" is
  /// accepted like "\". Returns the DOS error (PathNotFound when the directory does not exist).
  virtual DosError changeDirectory(std::string_view path) = 0;
  /// The host's reason for the failure of the last change of directory ("permission denied"), or
  /// empty when it succeeded or the host has no words for it.
  virtual std::string changeFailureText() const { return {}; }
};

}  // namespace dirka
