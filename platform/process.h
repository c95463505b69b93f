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
  /// Tells the user something that belongs to no output channel (standard error on the host).
  virtual void warn(const std::string& message) = 0;
};

}  // namespace dirka
