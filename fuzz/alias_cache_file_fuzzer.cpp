// Any bytes as an alias cache file: reading never fails, and what it gives is well-formed and reads
// back the same once written. The same bytes, cut into entries, go in and come out unchanged.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "platform/host/files/alias_cache_file.h"

using namespace dirka;

namespace {

constexpr uint64_t Rules = 0x5EED;

bool same(const std::vector<CachedAlias>& a, const std::vector<CachedAlias>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].directory != b[i].directory || a[i].readAt != b[i].readAt || a[i].name != b[i].name ||
        a[i].alias != b[i].alias)
      return false;
  }
  return true;
}

// Entries made of the input: lines of "name\talias", with numbers taken from the bytes themselves.
std::vector<CachedAlias> entriesOf(std::string_view input) {
  std::vector<CachedAlias> entries;
  uint64_t number = input.size();
  while (!input.empty() && entries.size() < MostCachedAliases) {
    const std::string_view line = input.substr(0, input.find('\n'));
    input.remove_prefix(std::min(input.size(), line.size() + 1));
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos) continue;
    for (const char c : line) number = number * 131 + static_cast<uint8_t>(c);
    CachedAlias entry{{number, number >> 7, static_cast<int64_t>(number >> 3), -static_cast<int64_t>(number)},
                      static_cast<int64_t>(number ^ 0xFF),
                      std::string(line.substr(0, tab)),
                      std::string(line.substr(tab + 1))};
    if (isWellFormed(entry)) entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::vector<CachedAlias> read = decodeCachedAliases(input, Rules);
  check(read.size() <= MostCachedAliases, "too many entries read");
  for (const CachedAlias& entry : read) check(isWellFormed(entry), "an entry read is not well-formed");
  check(same(decodeCachedAliases(encodeCachedAliases(read, Rules), Rules), read),
        "entries read change when written");
  const std::vector<CachedAlias> made = entriesOf(input);
  const std::string bytes = encodeCachedAliases(made, Rules);
  check(bytes.size() <= largestAliasCacheFile(), "a file larger than the largest");
  check(same(decodeCachedAliases(bytes, Rules), made), "entries written do not come back");
  check(decodeCachedAliases(bytes, Rules + 1).empty(), "a file of other rules is read");
  return 0;
}
