#pragma once
// Drives and directories: the current drive, the current directory of each drive, and changing them.

#include <string>
#include <string_view>

#include "platform/result.h"

namespace dirka {

class Drives {
public:
  virtual ~Drives() = default;
  /// The current drive, 0 for A.
  virtual int currentDrive() const = 0;
  /// Selects a drive; an unmapped drive is ignored, so reading the current drive back tells.
  virtual void selectDrive(int drive) = 0;
  /// The current directory of a drive without drive or leading backslash ("" at the root, "WORK\OLD"),
  /// in upper-case short names; InvalidDrive for an unmapped drive.
  virtual Result<std::string> currentDirectory(int drive) const = 0;
  /// Changes the current directory of the drive the path names (or of the current drive); "/" is
  /// accepted like "\". Fails with PathNotFound when the directory does not exist, and with the
  /// host's errno beside the DOS error where the host refused or could not read a directory.
  virtual Status changeDirectory(std::string_view path) = 0;
};

}  // namespace dirka
