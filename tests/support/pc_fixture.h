#pragma once
// A test fixture that runs the program in-process on a fresh in-memory PC.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listing/variant.h"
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
  }
  void TearDown() override { resetRunState(); }

  /// Runs the whole program with these argument words and returns its exit code.
  int run(std::vector<std::string> args);

  /// Row y of the screen as text.
  std::string row(int y) const { return pc.console.rowText(y); }
  uint8_t attributeAt(int x, int y) const { return pc.console.grid().cell(x, y).attribute; }
  uint8_t characterAt(int x, int y) const { return pc.console.grid().cell(x, y).character; }

  MemoryPc pc;
  /// The program the run is: dirka unless a test picks dirka-across.
  const Variant* variant = &DownVariant;
};

}  // namespace dirka
