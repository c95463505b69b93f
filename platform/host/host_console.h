#pragma once
// The console on a Linux host. When standard output is not a terminal the grid is written as
// plain UTF-8 lines as rows scroll off and at the end; keys come from standard input bytes.

#include <string>

#include "platform/console.h"

namespace dirka {

class HostConsole : public Console {
public:
  HostConsole();
  int readKey() override;
  void toneOn(int hertz) override;
  void toneOff() override {}
  void delay(int milliseconds) override;
  void flush() override;
  /// Writes what is still on the screen and restores the terminal; called once at the end.
  void finish();
  /// True once standard output refused a write.
  bool outputFailed() const { return outputFailed_; }

protected:
  void rowScrollingOff(int row) override;

private:
  void writeRowAsText(int row);
  void writeOut(const std::string& bytes);

  std::string pending_;
  bool outputFailed_ = false;
  bool inputEnded_ = false;
};

}  // namespace dirka
