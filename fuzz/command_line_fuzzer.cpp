// Any argument vector: the command-line reader and path analysis keep their bounds, the report goes
// to the device named by a last "}" word, and the whole run ends with one of the program's codes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/run.h"
#include "app/run_end.h"
#include "app/run_sequence.h"
#include "fuzz_directory.h"
#include "listing/variant.h"
#include "path_checks.h"
#include "platform/platform.h"

using namespace dirka;

namespace {

constexpr size_t MostWords = 12;

// The words of the input, split at NUL bytes (no argument can hold one).
std::vector<std::string> wordsOf(std::string_view input) {
  std::vector<std::string> words;
  while (words.size() < MostWords) {
    const size_t end = input.find('\0');
    words.emplace_back(input.substr(0, end));
    if (end == std::string_view::npos) break;
    input.remove_prefix(end + 1);
  }
  return words;
}

void checkDevice(const CommandLine& commandLine, std::vector<std::string> words) {
  // The first "--" ends the options and is no argument of its own.
  const auto end = std::find(words.begin(), words.end(), "--");
  if (end != words.end()) words.erase(end);
  const bool last = !words.empty() && !words.back().empty() && words.back()[0] == '}';
  check(commandLine.device.has_value() == last,
        "the report is redirected exactly when the last word begins with }");
  if (last) check(*commandLine.device == words.back().substr(1), "the device is the last word after its }");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> words = wordsOf(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const bool wholeRun : {false, true}) {
    MemoryPc pc;
    prepareFuzzPc(pc);
    Run run(size % 2 == 0 ? DownVariant : AcrossVariant);
    pc.args = words;
    if (wholeRun) {
      const int exitCode = runProgram(run);
      check(exitCode >= 0 && exitCode <= 3, "the exit code is one of 0, 1, 2 and 3");
    } else {
      try {
        applyCommandLine(run, readCommandLine(process().arguments()));
        checkAnalysis(run.path);
        checkDevice(run.commandLine, words);
      } catch (const RunEnded&) {
        // The help screen or an error report ended the run while the words were read.
      }
    }
  }
  return 0;
}
