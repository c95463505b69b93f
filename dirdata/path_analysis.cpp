#include "dirdata/path_analysis.h"

#include "platform/path_expansion.h"

namespace dirka {

std::string PathArgument;
std::string ExpandedPath;
std::string TargetDirectory;
std::string SpecName;
std::string SpecExt;
std::string FileSpec;
std::string DisplayPath;
bool PatternFilterOn = false;
bool PatternNameOnly = false;
std::string PatternText;

// Placeholder until the full analysis lands: the argument names a directory to list with "*.*".
void analysePath() {
  ExpandedPath = expandPath(PathArgument);
  TargetDirectory = ExpandedPath;
  if (TargetDirectory.size() > 3 && TargetDirectory.back() == '\\') TargetDirectory.pop_back();
  SpecName = "*";
  SpecExt = ".*";
  FileSpec = "*.*";
  DisplayPath = TargetDirectory + (TargetDirectory.back() == '\\' ? "" : "\\") + "*.*";
  PatternFilterOn = false;
  PatternNameOnly = true;
}

}  // namespace dirka
