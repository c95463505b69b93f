#pragma once
// From the path argument to the directory to list, the search spec, the displayed path and the
// substring pattern filter.

#include <string>

namespace dirka {

extern std::string PathArgument;     // at most 64
extern std::string ExpandedPath;     // at most 79
extern std::string TargetDirectory;  // at most 67
extern std::string SpecName;         // at most 8
extern std::string SpecExt;          // at most 4
extern std::string FileSpec;         // at most 12
extern std::string DisplayPath;      // at most 64
extern bool PatternFilterOn;
extern bool PatternNameOnly;
extern std::string PatternText;  // at most 16

void analysePath();

}  // namespace dirka
