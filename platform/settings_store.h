#pragma once
// The per-user settings file and what decides where the menus save: the file's place (from the
// environment), reading and atomically replacing it, and whether the running executable may be
// rewritten by this user.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace dirka {

struct UserFileText {
  enum class State { Missing, Read, NotAFile, Unreadable };
  State state = State::Missing;
  /// At most the limit given plus one byte, so that a longer file can be told.
  std::string text;
  /// Why it could not be read, for NotAFile and Unreadable.
  std::string why;
};

class SettingsStore {
public:
  virtual ~SettingsStore() = default;
  /// The full path of the named program's settings file; empty when no home directory is known.
  virtual std::string userFilePath(std::string_view program) const = 0;
  /// A path as the user is shown it: the home directory written as "~".
  virtual std::string shownPath(const std::string& path) const = 0;
  virtual UserFileText readUserFile(const std::string& path, size_t limit) const = 0;
  /// True when the running executable may have its block rewritten: this user owns it and may
  /// write it and its directory, and it does not lie under /usr (the package manager's files).
  virtual bool executableRewritable() const = 0;
  /// Replaces the file (through a symbolic link, to its target) with `text` so that it holds either
  /// the old or the new text, creating missing directories with mode 0700. On failure the file is
  /// as it was.
  virtual Status writeUserFile(const std::string& path, std::string_view text) = 0;
};

}  // namespace dirka
