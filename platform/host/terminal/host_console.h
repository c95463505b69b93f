#pragma once
// The console on a Linux host. On a terminal the grid is the bottom of the terminal's window and
// every change is drawn there (see TerminalRenderer); keys are read in raw mode and decoded to PC
// key codes. When standard output is not a terminal the grid is written as plain UTF-8 lines as
// rows scroll off and at the end; so is a terminal that takes no escape sequences (TERM=dumb or
// unset) or is narrower than the screen, which also gets the screen so far and the line of a
// question shown while a key is awaited. A terminal made narrower than the screen during the run
// gets plain lines from then on. When standard input is not a terminal keys come from its bytes.

#include <deque>
#include <memory>
#include <string>

#include "platform/console.h"
#include "platform/host/files/host_error.h"
#include "platform/host/terminal/key_decoder.h"
#include "platform/host/terminal/terminal_facts.h"
#include "platform/host/terminal/terminal_renderer.h"

namespace dirka {

class HostConsole : public Console {
public:
  /// Shows the screen on the terminal of `facts` as `screen` says; its note goes to standard
  /// error at once.
  HostConsole(const TerminalFacts& facts, const ScreenChoice& screen);
  int readKey() override;
  bool inputEnded() const override { return inputEnded_; }
  bool inputGaveKeys() const override { return inputGaveKeys_; }
  void toneOn(int hertz) override;
  void toneOff() override {}
  void delay(int milliseconds) override;
  void flush() override;
  /// Writes what is still on the screen and restores the terminal; called once at the end.
  void finish();
  /// True once standard output refused a write.
  bool outputFailed() const { return static_cast<bool>(outputError_); }
  /// The error of the failed write, none while output works.
  HostError outputError() const { return outputError_; }
  /// True when output failed because its reader went away (a closed pipe).
  bool readerGone() const;

protected:
  void rowScrollingOff(int row) override;
  void clearingScreen() override;

private:
  void startOnTerminal(const TerminalFacts& facts, bool colour);
  void applyRequests();
  void resizeToTerminal(const TerminalSize& size);
  void switchToPlainLines(const TerminalSize& size);
  int firstOwnRow() const;
  DecodedKey decodeTyped(bool final);
  void noteLateCursorReply();
  void writeRowsAboveCursor();
  void showPlainPrompt();
  void erasePlainPrompt();
  std::string rowText(int row, int& width) const;
  bool rowBlank(int row) const;
  void renderToPending();
  int readTerminalKey();
  bool readTerminalByte();
  int lastUsedRow() const;
  bool drewOnScreen() const;
  void writeRowAsText(int row);
  void writeOut(const std::string& bytes);
  void writePending();

  std::string pending_;
  HostError outputError_;
  bool inputEnded_ = false;
  bool inputGaveKeys_ = false;
  // Drawing on a terminal; null when standard output is not one.
  std::unique_ptr<TerminalRenderer> renderer_;
  std::string scrollRegion_;
  // A terminal written as plain lines: rows at the top of the grid already written, and the
  // line shown while a key is awaited (with its width in columns).
  bool plainTerminal_ = false;
  int writtenRows_ = 0;
  std::string plainPrompt_;
  int plainPromptWidth_ = 0;
  bool keysFromTerminal_ = false;
  // A key is awaited from the terminal: a switch to plain lines then shows the question's line.
  bool keyAwaited_ = false;
  std::string typed_;
  std::deque<int> keys_;
};

}  // namespace dirka
