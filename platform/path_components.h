#pragma once
// The components of a path, split at its separator; empty components (doubled or leading and
// trailing separators) are skipped.

#include <string_view>
#include <vector>

namespace dirka {

inline std::vector<std::string_view> pathComponents(std::string_view path, char separator) {
  std::vector<std::string_view> components;
  while (!path.empty()) {
    const size_t end = path.find(separator);
    const std::string_view component = path.substr(0, end);
    if (!component.empty()) components.push_back(component);
    if (end == std::string_view::npos) break;
    path.remove_prefix(end + 1);
  }
  return components;
}

}  // namespace dirka
