#include "dirdata/path_analysis.h"

#include "core/text.h"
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

namespace {

// The substring filter hidden in a spec such as *ABC*.TXT: on when a character stands between the
// first star and the first dot.
void analysePattern() {
  PatternFilterOn = false;
  const size_t s = positionOf(FileSpec, '*');
  const size_t d = positionOf(FileSpec, '.');
  PatternNameOnly = s == 0 || d == 0 || (d >= 2 && FileSpec[d - 2] == '*');
  if (s == 0 || d == 0 || d <= s + 1) return;
  PatternFilterOn = true;
  std::string text = FileSpec;
  if (PatternNameOnly) text.erase(d - 1, 4);
  text.erase(s - 1, 1);
  const size_t star = text.find('*');
  if (star != std::string::npos) text.erase(star, 1);
  PatternText = bounded(text, 16);
}

}  // namespace

void analysePath() {
  // The expanded path and the directory keep their full length: a host path may be longer than a
  // DOS path, and cutting it could name a different directory. Only the displayed path is cut.
  ExpandedPath = expandPath(PathArgument);
  // A last component without "." or "*" names a directory; a dot in a directory above it (the
  // working directory /home/first.last) says nothing about what was typed.
  const std::string_view last = std::string_view(ExpandedPath).substr(ExpandedPath.find_last_of("\\:") + 1);
  if (!last.empty() && last.find_first_of(".*") == std::string_view::npos) ExpandedPath += '\\';

  const size_t cut = ExpandedPath.find_last_of("\\:") + 1;
  TargetDirectory = ExpandedPath.substr(0, cut);
  const std::string rest = ExpandedPath.substr(cut);
  const size_t dot = rest.find('.');
  SpecName = bounded(rest.substr(0, dot), 8);
  SpecExt = dot == std::string::npos ? std::string() : bounded(rest.substr(dot), 4);

  FileSpec = SpecExt.find('.') != std::string::npos ? SpecName + SpecExt : SpecName + ".*";
  if (TargetDirectory.size() >= 2 && TargetDirectory.ends_with("\\") &&
      TargetDirectory[TargetDirectory.size() - 2] != ':') {
    TargetDirectory.pop_back();
  }
  if (SpecName.empty() && SpecExt.empty()) {
    FileSpec = "*.*";
    SpecName = "*";
    SpecExt = ".*";
  }
  const std::string separator = TargetDirectory.ends_with("\\") ? "" : "\\";
  DisplayPath = bounded(TargetDirectory + separator + SpecName + SpecExt, 64);
  analysePattern();
}

}  // namespace dirka
