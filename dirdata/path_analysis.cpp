#include "dirdata/path_analysis.h"

#include <string_view>

#include "core/text.h"
#include "platform/path_expansion.h"
#include "platform/platform.h"

namespace dirka {

namespace {

// The substring filter hidden in a spec such as *ABC*.TXT: on when a character stands between the
// first star and the first dot.
void analysePattern(PathAnalysis& p) {
  p.patternFilterOn = false;
  const std::string& spec = p.fileSpec;
  const size_t s = positionOf(spec, '*');
  const size_t d = positionOf(spec, '.');
  p.patternNameOnly = s == 0 || d == 0 || (d >= 2 && spec[d - 2] == '*');
  if (s == 0 || d == 0 || d <= s + 1) return;
  p.patternFilterOn = true;
  std::string text = spec;
  if (p.patternNameOnly) text.erase(d - 1, 4);
  text.erase(s - 1, 1);
  const size_t star = text.find('*');
  if (star != std::string::npos) text.erase(star, 1);
  p.patternText = bounded(text, 16);
}

// The last component of a typed path: after its last separator, or after its drive.
std::string_view lastComponentOf(std::string_view typed) {
  const size_t separator = typed.find_last_of("\\/");
  if (separator != std::string_view::npos) return typed.substr(separator + 1);
  return typed.size() >= 2 && typed[1] == ':' ? typed.substr(2) : typed;
}

// Puts the alias of the entry that the typed last component names in place of the expanded one.
// An alias without an extension gets the dot of an empty one, so that it matches that entry alone
// and is not taken for a directory.
void selectNamedEntry(std::string& expanded, std::string_view typed) {
  const std::string_view name = lastComponentOf(typed);
  if (name.empty() || name == "." || name == ".." || name.find_first_of("*?") != std::string_view::npos)
    return;
  const size_t cut = expanded.find_last_of("\\:") + 1;
  const NamedEntry entry = hostPaths().entryNamed(std::string_view(expanded).substr(0, cut), name);
  if (entry.kind == HostPathKind::Missing) return;
  if (entry.kind == HostPathKind::Directory && name.find('.') == std::string_view::npos) return;
  expanded.replace(cut, std::string::npos, entry.alias);
  if (entry.alias.find('.') == std::string::npos) expanded += '.';
}

void analyseExpanded(PathAnalysis& p) {
  std::string& expanded = p.expandedPath;
  // A last component without "." or "*" names a directory; a dot in a directory above it (the
  // working directory /home/first.last) says nothing about what was typed.
  const std::string_view last = std::string_view(expanded).substr(expanded.find_last_of("\\:") + 1);
  if (!last.empty() && last.find_first_of(".*") == std::string_view::npos) expanded += '\\';

  const size_t cut = expanded.find_last_of("\\:") + 1;
  std::string& directory = p.targetDirectory;
  directory = expanded.substr(0, cut);
  const std::string rest = expanded.substr(cut);
  const size_t dot = rest.find('.');
  p.specName = bounded(rest.substr(0, dot), 8);
  p.specExt = dot == std::string::npos ? std::string() : bounded(rest.substr(dot), 4);

  p.fileSpec = p.specExt.find('.') != std::string::npos ? p.specName + p.specExt : p.specName + ".*";
  if (directory.size() >= 2 && directory.ends_with("\\") && directory[directory.size() - 2] != ':') {
    directory.pop_back();
  }
  if (p.specName.empty() && p.specExt.empty()) {
    p.fileSpec = "*.*";
    p.specName = "*";
    p.specExt = ".*";
  }
  const std::string separator = directory.ends_with("\\") ? "" : "\\";
  p.displayPath = bounded(directory + separator + p.specName + p.specExt, 64);
  analysePattern(p);
}

}  // namespace

// The expanded path and the directory keep their full length: a host path may be longer than a
// DOS path, and cutting it could name a different directory. Only the displayed path is cut.
void analysePath(PathAnalysis& p, const std::string& pathArgument) { analysePath(p, pathArgument, {}); }

void analysePath(PathAnalysis& p, const std::string& pathArgument, std::string_view typed) {
  p.pathArgument = pathArgument;
  p.expandedPath = expandPath(pathArgument);
  selectNamedEntry(p.expandedPath, typed);
  analyseExpanded(p);
}

}  // namespace dirka
