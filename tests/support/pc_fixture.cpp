/*
 * Searches the in-memory screen from row 1 down and runs the whole program on the given argument
 * words.
 */
#include "support/pc_fixture.h"

#include "app/run_sequence.h"

namespace dirka {

int PcTest::rowWith(const std::string& text) const {
  for (int y = 1; y <= pc.console.rows(); ++y) {
    if (row(y).find(text) != std::string::npos) return y;
  }
  return 0;
}

int PcTest::runWith(std::vector<std::string> args) {
  pc.args = std::move(args);
  return runProgram(run);
}

}  // namespace dirka
