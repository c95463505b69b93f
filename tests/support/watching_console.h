#pragma once
// A scripted console that records the screen at every key read, so tests can see what a
// question shows while it waits (the blinking field and the cursor).

#include <vector>

#include "platform/pc/memory_pc.h"

namespace dirka {

struct ScreenAtKey {
  CellGrid grid;
  int cursorColumn;
  int cursorRow;
};

class WatchingConsole : public MemoryConsole {
public:
  explicit WatchingConsole(int rows) : MemoryConsole(rows) {}
  int readKey() override {
    seen.push_back({grid(), cursorColumn(), cursorRow()});
    return MemoryConsole::readKey();
  }
  /// Installs `pc` as the platform with this console in place of its own.
  void installWith(MemoryPc& pc) {
    installPlatform(Platform{&pc, &pc, &pc, &pc, &pc, &pc, this, &pc, &pc, &pc});
  }

  std::vector<ScreenAtKey> seen;
};

}  // namespace dirka
