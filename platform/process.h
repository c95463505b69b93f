#pragma once
// Process data: the argument words and the program's own path.

#include <string>
#include <vector>

namespace dirka {

class Process {
public:
  virtual ~Process() = default;
  virtual std::vector<std::string> arguments() const = 0;
  /// The full path of the running executable, or empty when it cannot be found.
  virtual std::string ownExePath() const = 0;
  /// A path argument in the character set of DOS names (code page 437): the host's UTF-8 text is
  /// converted, so that a typed name shows as it is listed and matches host names.
  virtual std::string dosPathText(const std::string& word) const { return word; }
  /// Tells the user something that belongs to no output channel (standard error on the host).
  virtual void warn(const std::string& message) = 0;
  /// The one line that tells why the run failed, in words the report on the screen has no room
  /// for (the host's reason, where a setting came from). The host writes it to standard error
  /// after the screen, on a terminal as well as off one.
  virtual void reportFailure(const std::string& message) { warn(message); }
};

}  // namespace dirka
