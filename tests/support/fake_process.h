#pragma once
// A process of the host tests: no arguments, a given executable path, warnings kept.

#include <string>
#include <vector>

#include "platform/process.h"

namespace dirka {

class FakeProcess : public Process {
public:
  explicit FakeProcess(std::string path) : path_(std::move(path)) {}
  std::vector<std::string> arguments() const override { return {}; }
  std::string ownExePath() const override { return path_; }
  void warn(const std::string& message) override { warnings.push_back(message); }

  std::vector<std::string> warnings;

private:
  std::string path_;
};

}  // namespace dirka
