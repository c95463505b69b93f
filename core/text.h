#pragma once
// Bounded texts: every text value has a maximum length, and storing a longer text keeps its first
// characters. Positions count from 1; 0 means not found.

#include <cstddef>
#include <string>
#include <string_view>

namespace dirka {

inline std::string bounded(std::string_view text, size_t maximum) {
  return std::string(text.substr(0, maximum));
}

/// Position of the first `c` in `text`, counted from 1; 0 when absent.
inline size_t positionOf(std::string_view text, char c) {
  const size_t at = text.find(c);
  return at == std::string_view::npos ? 0 : at + 1;
}

inline char upperCaseChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

}  // namespace dirka
