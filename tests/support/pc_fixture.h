#pragma once
// A test fixture that runs the program in-process on a fresh in-memory PC.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/run_end.h"
#include "listing/listing_build.h"
#include "platform/pc/memory_pc.h"

namespace dirka {

/// Puts every piece of run state back to what a freshly started program has.
void resetRunState();

class PcTest : public ::testing::Test {
protected:
  explicit PcTest(int screenRows = 25) : pc(screenRows) {}
  void SetUp() override {
    resetRunState();
    pc.install();
    selectListingBuild(DownBuild);
  }
  void TearDown() override { resetRunState(); }

  /// Runs the whole program with these argument words and returns its exit code.
  int run(std::vector<std::string> args);
  /// Runs one step of the program (a menu) and returns the exit code it ends with, 0 when it returns.
  template <typename Step>
  int runStep(Step step) {
    try {
      step();
    } catch (const RunEnded& end) {
      return end.exitCode;
    }
    return 0;
  }
  /// The first row holding the text, or 0.
  int rowWith(const std::string& text) const;

  /// Row y of the screen as text.
  std::string row(int y) const { return pc.console.rowText(y); }
  uint8_t attributeAt(int x, int y) const { return pc.console.grid().cell(x, y).attribute; }
  uint8_t characterAt(int x, int y) const { return pc.console.grid().cell(x, y).character; }

  MemoryPc pc;
};

}  // namespace dirka
