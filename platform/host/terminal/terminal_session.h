#pragma once
// The process-wide state of the terminal: raw key mode, the cursor-position query, the window
// size, job control, and the restore that runs on every way out (normal end, exit, every signal
// that ends the process, job stops).

#include <string>
#include <string_view>

namespace dirka {

bool outputIsTerminal();
bool inputIsTerminal();

/// True when a terminal of type `term` (the TERM variable, null when unset) takes escape
/// sequences; a dumb or unnamed terminal is written to as plain lines.
bool terminalTakesEscapes(const char* term);

struct TerminalSize {
  int rows = 25;
  int columns = 80;
};
/// The size of the terminal on standard output; 25 x 80 when it cannot be read.
TerminalSize terminalSize();

/// Starts the session: puts the keyboard terminal in raw mode (no echo, no line editing; Ctrl-C
/// still interrupts) when `rawKeys`, and arranges that `restoreBytes` are written and the modes
/// restored at exit, before every signal that ends the process, and when the job is stopped
/// (SIGTSTP, SIGTTIN, SIGTTOU); when it is continued in the foreground raw mode comes back and a
/// redraw is requested (continued in the background, once a key wait finds it in the foreground
/// again). A window size change requests a resize.
void beginTerminalSession(bool rawKeys, std::string_view restoreBytes);
/// Waits for a late cursor-position reply, restores the terminal and the signal dispositions
/// found at the start; safe to call more than once.
void endTerminalSession();
/// The terminal is sent no more escape sequences, so restoring it writes none of its bytes.
void dropRestoreBytes();

/// Asks the terminal where the cursor is and returns its row (at most MaximumCursorRow), or
/// `fallback` when no answer comes within a short time. Keys typed before the answer are
/// appended to `typedAhead`; an answer that comes later is still expected (see below).
int queryCursorRow(int fallback, std::string& typedAhead);
/// True while a cursor-position reply is late: the key reader takes it out of the keys.
bool cursorReplyLate();
/// The late reply has been read.
void cursorReplyArrived();

/// True once after the program continued from a stop: the terminal must be redrawn.
bool takeRedrawRequest();
/// True once after the window changed its size.
bool takeResizeRequest();

enum class InputWait { Ready, Woken };
/// Waits for a byte on standard input; returns early (Woken) when a redraw or a resize was
/// requested, also one requested just before the call. A job continued in the background reads
/// nothing: the wait takes the terminal back once the job is in the foreground and asks for a
/// redraw.
InputWait waitForInput();

/// Waits up to `milliseconds` for a byte on standard input; true when one is ready.
bool inputReady(int milliseconds);

/// Sleeps for `milliseconds`, continuing after signals.
void sleepMilliseconds(int milliseconds);

}  // namespace dirka
