// Any set of host names: the aliases are unique, valid 8.3 names without control codes, and each
// name keeps its alias whatever order the names come in.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "platform/host/files/short_names.h"

using namespace dirka;

namespace {

bool isAliasCharacter(uint8_t code) {
  if (code >= 128) return true;
  if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(static_cast<char>(code)) != std::string_view::npos;
}

bool isValid83(const std::string& alias) {
  const size_t dot = alias.find('.');
  const std::string_view name = std::string_view(alias).substr(0, dot);
  const std::string_view extension =
      dot == std::string::npos ? std::string_view() : std::string_view(alias).substr(dot + 1);
  if (name.empty() || name.size() > 8 || extension.size() > 3) return false;
  if (dot != std::string::npos && extension.empty()) return false;
  const auto valid = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(),
                       [](char c) { return isAliasCharacter(static_cast<uint8_t>(c)); });
  };
  return valid(name) && valid(extension);
}

// The names of one directory: split at "/" and NUL (neither can be in a name), each at most 255
// bytes, never empty, "." or "..", and no name twice.
std::vector<std::string> namesFrom(std::string_view input) {
  std::vector<std::string> names;
  std::set<std::string> seen;
  size_t start = 0;
  while (start <= input.size()) {
    size_t end = input.find_first_of(std::string_view("/\0", 2), start);
    if (end == std::string_view::npos) end = input.size();
    std::string name(input.substr(start, end - start));
    if (name.size() > 255) name.resize(255);
    if (!name.empty() && name != "." && name != ".." && seen.insert(name).second) names.push_back(name);
    start = end + 1;
  }
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> names =
      namesFrom(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::vector<std::string> aliases = makeShortNames(names);
  check(aliases.size() == names.size(), "one alias per name");
  std::set<std::string> distinct;
  for (const std::string& alias : aliases) {
    check(isValid83(alias), "every alias is a valid 8.3 name");
    check(distinct.insert(alias).second, "no alias is given twice");
  }
  const std::vector<std::string> reversedNames(names.rbegin(), names.rend());
  const std::vector<std::string> reversedAliases = makeShortNames(reversedNames);
  check(std::equal(aliases.rbegin(), aliases.rend(), reversedAliases.begin(), reversedAliases.end()),
        "the aliases do not depend on the order of the names");
  return 0;
}
