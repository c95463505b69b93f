#pragma once
// What path analysis guarantees for any path argument: every text within its bounds, a file spec
// that always holds a dot, and a pattern only from a spec with a star.

#include <string>

#include "dirdata/path_analysis.h"
#include "fuzz_check.h"

namespace dirka {

inline void checkAnalysis() {
  check(FileSpec.find('.') != std::string::npos, "FileSpec holds a dot");
  check(FileSpec.size() <= 12, "FileSpec is at most 12");
  check(SpecName.size() <= 8, "SpecName is at most 8");
  check(SpecExt.size() <= 4, "SpecExt is at most 4");
  check(SpecExt.empty() || SpecExt[0] == '.', "SpecExt starts with its dot");
  check(DisplayPath.size() <= 64, "DisplayPath is at most 64");
  if (PatternFilterOn) {
    check(PatternText.size() <= 16, "PatternText is at most 16");
    check(FileSpec.find('*') != std::string::npos, "a pattern comes from a spec with a star");
  }
}

}  // namespace dirka
