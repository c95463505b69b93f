#include "core/directories.h"

#include "core/text.h"
#include "platform/platform.h"

namespace dirka {

std::string getCurrentDirectory() {
  const int drive = drives().currentDrive();
  std::string result;
  result += static_cast<char>('A' + drive);
  result += ":\\";
  std::string directory;
  if (drives().currentDirectory(drive, directory) == DosError::None) result += directory;
  return result;
}

DosError changeDirectory(std::string_view path) {
  if (path.empty()) return DosError::None;
  if (path.size() >= 2 && path[1] == ':') {
    const int drive = upperCaseChar(path[0]) - 'A';
    drives().selectDrive(drive);
    if (drives().currentDrive() != drive) return DosError::InvalidDrive;
    if (path.size() == 2) return DosError::None;
  }
  return drives().changeDirectory(path);
}

}  // namespace dirka
