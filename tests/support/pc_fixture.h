#pragma once
// A test fixture that runs the program in-process on a fresh in-memory PC with a fresh run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/run.h"
#include "app/run_end.h"
#include "listing/variant.h"
#include "platform/pc/memory_pc.h"

namespace dirka {

class PcTest : public ::testing::Test {
protected:
  explicit PcTest(int screenRows = 25) : pc(screenRows) {}
  void SetUp() override { pc.install(); }

  /// A fresh run of the same program, with the settings block as the executable was built.
  void freshRun() { run = dirka::Run(*run.variant); }

  /// Runs the whole program with these argument words and returns its exit code.
  int runWith(std::vector<std::string> args);
  /// Runs one step of the program (a menu) and returns the exit code it ends with, 0 when it returns.
  template <typename Step>
  int runStep(Step step) {
    try {
      step();
    } catch (const RunEnded& end) {
      return exitCode(end.status);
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
  /// The run: dirka unless a test picks dirka-across.
  dirka::Run run{DownVariant};
};

}  // namespace dirka
