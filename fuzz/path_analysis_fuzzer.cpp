// Any path argument: the analysis keeps every text within its bounds and the file spec always
// holds a dot, and the scan's substring filter keeps only entries that hold the pattern.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/run.h"
#include "app/run_end.h"
#include "app/run_sequence.h"
#include "core/settings.h"
#include "dirdata/entries.h"
#include "dirdata/path_analysis.h"
#include "fuzz_directory.h"
#include "path_checks.h"

using namespace dirka;

namespace {

void checkScan(const PathAnalysis& p, const Scan& scan) {
  check(scan.fileCount >= 0 && scan.fileCount <= EntryTableSize, "FileCount within the table");
  check(scan.entryTable.size() == static_cast<size_t>(scan.fileCount), "the table holds every stored entry");
  for (const FileEntry* entry : scan.entryTable) {
    check(entry != nullptr, "every used table position holds an entry");
    check(entry->name.size() <= 12, "an entry name is at most 12");
    if (!p.patternFilterOn) continue;
    std::string_view text = entry->name;
    if (p.patternNameOnly) text = text.substr(0, text.find('.'));
    check(text.find(p.patternText) != std::string_view::npos, "a listed entry holds the pattern");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemoryPc pc;
  prepareFuzzPc(pc);
  Run run(DownVariant);
  // The command line passes at most 64 characters of a path argument.
  const std::string argument(reinterpret_cast<const char*>(data), size < 64 ? size : 64);
  run.settings.includeHidden = size % 2 == 0;
  run.settings.includeDirectories = size % 3 == 0;
  try {
    // Typed as it is: a component that is the host name of an entry selects it.
    analysePath(run.path, argument, argument);
    checkAnalysis(run.path);
    collectEntries(run);
    checkScan(run.path, run.scan);
  } catch (const RunEnded&) {
    // An error report ends a run; nothing to check after it.
  }
  return 0;
}
