#include "platform/dos_match.h"

#include <array>

#include "platform/cp437.h"
#include "platform/dos_attributes.h"

namespace dirka {
namespace {

// A name or a spec laid out as DOS stores it: 8 name and 3 extension positions, blank-filled,
// with a "*" in the spec already widened to "?" over the rest of its field.
using Fields = std::array<char, 11>;

void fillField(std::string_view text, char* field, size_t width) {
  for (size_t i = 0; i < width; ++i) {
    if (i >= text.size()) {
      field[i] = ' ';
    } else if (text[i] == '*') {
      for (; i < width; ++i) field[i] = '?';
    } else {
      field[i] = text[i];
    }
  }
}

Fields toFields(std::string_view text) {
  std::string_view name = text;
  std::string_view extension;
  // "." and ".." are names in their own right, not an empty name with an extension.
  if (text != "." && text != "..") {
    const size_t dot = text.find('.');
    if (dot != std::string_view::npos) {
      name = text.substr(0, dot);
      extension = text.substr(dot + 1);
    }
  }
  Fields fields{};
  fillField(name, fields.data(), 8);
  fillField(extension, fields.data() + 8, 3);
  return fields;
}

}  // namespace

bool dosNameMatches(std::string_view name, std::string_view spec) {
  const Fields entry = toFields(name);
  const Fields pattern = toFields(spec);
  for (size_t i = 0; i < entry.size(); ++i) {
    if (pattern[i] == '?') continue;
    const uint8_t wanted = cp437ToUpper(static_cast<uint8_t>(pattern[i]));
    if (wanted != cp437ToUpper(static_cast<uint8_t>(entry[i]))) return false;
  }
  return true;
}

bool dosSpecMatchesAll(std::string_view spec) {
  const Fields pattern = toFields(spec);
  for (char c : pattern) {
    if (c != '?') return false;
  }
  return true;
}

bool dosAttributeEligible(uint8_t attribute, uint8_t searchAttribute) {
  if (attribute & VolumeBit) return false;
  const uint8_t guarded = attribute & (HiddenBit | SystemBit | DirectoryBit);
  return (guarded & ~searchAttribute) == 0;
}

}  // namespace dirka
