// Any text as a user's settings file: reading it never crashes, every field it sets lies in the
// range the menus accept and every other field keeps the base value, and the file the menus would
// then save reads back as exactly those settings without a problem.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/settings.h"
#include "core/settings_file.h"
#include "fuzz_check.h"

using namespace dirka;

namespace {

int valueOf(const SettingsRecord& block, const SettingsField& field) {
  const auto bytes = std::bit_cast<std::array<uint8_t, SettingsBlockSize>>(block);
  if (field.boolean) return bytes[field.offset];
  int16_t value = 0;
  std::memcpy(&value, &bytes[field.offset], sizeof value);
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto base = std::bit_cast<SettingsRecord>(DefaultSettingsBytes);
  const ParsedSettings parsed = parseSettingsFile(text, base);
  for (size_t i = 0; i < SettingsFieldCount; ++i) {
    const SettingsField& field = settingsFields()[i];
    const int value = valueOf(parsed.block, field);
    if (parsed.fromFile[i]) {
      check(value >= field.lowest && value <= field.highest, "a field set by the file is in range");
    } else {
      check(value == valueOf(base, field), "a field the file does not set keeps the base value");
    }
  }
  for (const SettingsFileProblem& problem : parsed.problems) {
    check(problem.line >= 0 && static_cast<size_t>(problem.line) <= size + 1,
          "a problem names a line of the file");
    check(!problem.what.empty(), "a problem says what is wrong");
  }
  const ParsedSettings saved = parseSettingsFile(formatSettingsFile(parsed.block, "dirka"), SettingsRecord{});
  check(saved.problems.empty(), "the saved file reads back without a problem");
  check(std::memcmp(&saved.block, &parsed.block, SettingsBlockSize) == 0,
        "the saved file reads back the same");
  return 0;
}
