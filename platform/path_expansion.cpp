#include "platform/path_expansion.h"

#include <vector>

#include "platform/cp437.h"
#include "platform/path_components.h"
#include "platform/platform.h"

namespace dirka {

namespace {

// Only a..z: a drive letter is ASCII.
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

}  // namespace

std::string expandPath(std::string_view path) { return expandPath(path, drives()); }

std::string expandPath(std::string_view path, const Drives& drives) {
  std::string text(path);
  for (char& c : text) {
    if (c == '/') c = '\\';
  }
  int drive = drives.currentDrive();
  if (text.size() >= 2 && text[1] == ':') {
    drive = upper(text[0]) - 'A';
    text.erase(0, 2);
  }
  if (text.empty() || text[0] != '\\') {
    // An unmapped drive has no current directory: the path starts at its root.
    const std::string current = drives.currentDirectory(drive).value();
    text = current.empty() ? "\\" + text : "\\" + current + "\\" + text;
  }
  // Resolve "." and ".." component by component; a trailing backslash is kept.
  std::vector<std::string_view> parts;
  const bool trailing = text.size() > 1 && text.back() == '\\';
  for (const std::string_view part : pathComponents(text, '\\')) {
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (part != ".") {
      parts.push_back(part);
    }
  }
  std::string result;
  result += static_cast<char>('A' + drive);
  result += ':';
  for (const std::string_view part : parts) {
    result += '\\';
    result += part;
  }
  if (parts.empty() || trailing) result += '\\';
  // Accented letters get their capitals too where code page 437 has them, as DOS names store them.
  return upperCasedDos(result);
}

}  // namespace dirka
