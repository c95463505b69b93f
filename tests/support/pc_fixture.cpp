#include "support/pc_fixture.h"

#include "app/run_sequence.h"

namespace dirka {

int PcTest::runWith(std::vector<std::string> args) {
  pc.args = std::move(args);
  return runProgram(run);
}

}  // namespace dirka
