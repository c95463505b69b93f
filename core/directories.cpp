/*
 * Builds the current drive and directory as one text and moves to another, selecting the drive
 * first when the path names one.
 */
#include "core/directories.h"

#include "core/text.h"
#include "platform/platform.h"

namespace dirka {

std::string getCurrentDirectory() {
  const int drive = drives().currentDrive();
  std::string result;
  result += static_cast<char>('A' + drive);
  result += ":\\";
  result += drives().currentDirectory(drive).value();
  return result;
}

Status changeDirectory(std::string_view path) {
  if (path.empty()) return Status();
  if (path.size() >= 2 && path[1] == ':') {
    const int drive = upperCaseChar(path[0]) - 'A';
    drives().selectDrive(drive);
    // Reading the drive back shows whether the selection took; it stays selected if the directory
    // change below fails.
    if (drives().currentDrive() != drive) return Status(DosError::InvalidDrive);
    if (path.size() == 2) return Status();
  }
  return drives().changeDirectory(path);
}

}  // namespace dirka
