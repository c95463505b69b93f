#pragma once
// From the path argument to the directory to list, the search spec, the displayed path and the
// substring pattern filter.

#include <string>
#include <string_view>

namespace dirka {

struct PathAnalysis {
  std::string pathArgument;     // at most 64
  std::string expandedPath;     // at most 79
  std::string targetDirectory;  // at most 67
  std::string specName;         // at most 8
  std::string specExt;          // at most 4
  std::string fileSpec;         // at most 12
  std::string displayPath;      // at most 64
  bool patternFilterOn = false;
  bool patternNameOnly = false;
  std::string patternText;  // at most 16
};

/// Analyses the argument into the record, replacing every result except the pattern text, which
/// stays as it was while the pattern filter is off.
void analysePath(PathAnalysis& path, const std::string& pathArgument);
/// The same for an argument typed on the host, `typed` being its words before their conversion to
/// DOS text. When the last component holds no "*" or "?" and is the exact host name of an entry,
/// it stands for that entry: a file (or a directory typed with a dot) becomes the spec of its
/// alias alone ("Makefile" is MAKEFILE., "Long Name File.txt" LONGNA~1.TXT). A directory typed
/// without a dot stays a directory to list.
void analysePath(PathAnalysis& path, const std::string& pathArgument, std::string_view typed);

}  // namespace dirka
