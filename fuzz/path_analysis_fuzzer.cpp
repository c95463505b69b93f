// Any path argument: the analysis keeps every text within its bounds and the file spec always
// holds a dot, and the scan's substring filter keeps only entries that hold the pattern.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/run_end.h"
#include "core/settings.h"
#include "dirdata/entries.h"
#include "dirdata/path_analysis.h"
#include "fuzz_directory.h"
#include "path_checks.h"

using namespace dirka;

namespace {

void checkScan() {
  check(FileCount >= 0 && FileCount <= EntryTableSize, "FileCount within the table");
  for (int i = 1; i <= FileCount; ++i) {
    const FileEntry* entry = EntryTable[i];
    check(entry != nullptr, "every used table position holds an entry");
    check(entry->name.size() <= 12, "an entry name is at most 12");
    if (!PatternFilterOn) continue;
    std::string_view text = entry->name;
    if (PatternNameOnly) text = text.substr(0, text.find('.'));
    check(text.find(PatternText) != std::string_view::npos, "a listed entry holds the pattern");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemoryPc pc;
  prepareFuzzPc(pc);
  // The command line passes at most 64 characters of a path argument.
  PathArgument.assign(reinterpret_cast<const char*>(data), size < 64 ? size : 64);
  WorkingSettings.includeHidden = size % 2 == 0;
  WorkingSettings.includeDirectories = size % 3 == 0;
  try {
    analysePath();
    checkAnalysis();
    collectEntries();
    checkScan();
  } catch (const RunEnded&) {
    // An error report ends a run; nothing to check after it.
  }
  resetRunState();
  return 0;
}
