#pragma once
// What path analysis guarantees for any path argument: every text within its bounds, a file spec
// that always holds a dot, and a pattern only from a spec with a star.

#include <string>

#include "dirdata/path_analysis.h"
#include "fuzz_check.h"

namespace dirka {

inline void checkAnalysis(const PathAnalysis& p) {
  check(p.fileSpec.find('.') != std::string::npos, "FileSpec holds a dot");
  check(p.fileSpec.size() <= 12, "FileSpec is at most 12");
  check(p.specName.size() <= 8, "SpecName is at most 8");
  check(p.specExt.size() <= 4, "SpecExt is at most 4");
  check(p.specExt.empty() || p.specExt[0] == '.', "SpecExt starts with its dot");
  check(p.displayPath.size() <= 64, "DisplayPath is at most 64");
  if (p.patternFilterOn) {
    check(p.patternText.size() <= 16, "PatternText is at most 16");
    check(p.fileSpec.find('*') != std::string::npos, "a pattern comes from a spec with a star");
  }
}

}  // namespace dirka
