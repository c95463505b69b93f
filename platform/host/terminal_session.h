#pragma once
// The process-wide state of the terminal: raw key mode, the cursor-position query, the window
// size, and the restore that runs on every way out (normal end, exit, fatal signals, job stops).

#include <string>
#include <string_view>

namespace dirka {

bool outputIsTerminal();
bool inputIsTerminal();

struct TerminalSize {
  int rows = 25;
  int columns = 80;
};
/// The size of the terminal on standard output; 25 x 80 when it cannot be read.
TerminalSize terminalSize();

/// Starts the session: puts the keyboard terminal in raw mode (no echo, no line editing; Ctrl-C
/// still interrupts) when `rawKeys`, and arranges that `restoreBytes` are written and the modes
/// restored at exit and on SIGINT, SIGTERM, SIGHUP and SIGTSTP (re-entering raw mode on SIGCONT).
void beginTerminalSession(bool rawKeys, std::string_view restoreBytes);
/// Restores the terminal and the signal dispositions found at the start now; safe to call more
/// than once.
void endTerminalSession();

/// Asks the terminal where the cursor is and returns its row, or `fallback` when no answer
/// comes within a short time. Keys typed before the answer are appended to `typedAhead`.
int queryCursorRow(int fallback, std::string& typedAhead);

/// True once after the program continued from a stop: the terminal must be redrawn.
bool takeRedrawRequest();

/// Waits up to `milliseconds` for a byte on standard input; true when one is ready.
bool inputReady(int milliseconds);

/// Sleeps for `milliseconds`, continuing after signals.
void sleepMilliseconds(int milliseconds);

}  // namespace dirka
