#include "listing/channels.h"

#include "core/command_line.h"
#include "core/error_report.h"
#include "core/settings.h"
#include "platform/platform.h"
#include "screen/text_screen.h"

namespace dirka {

namespace {
bool ReportOnDevice = false;
bool ReportOpen = false;
bool ReportFailed = false;
}  // namespace

void openReportChannel() {
  ReportFailed = false;
  ReportOnDevice = Redirected;
  ReportOpen = true;
  if (!ReportOnDevice) return;
  const int error = reportDevice().open(DeviceName);
  if (error != 0) {
    PendingIoError = error;
    ReportOpen = false;
  }
}

bool closeReportChannel() {
  if (!ReportOpen) return !ReportFailed;
  ReportOpen = false;
  if (!ReportOnDevice) return !ReportFailed;
  // A run that ends in an error report has no report to put in place of a file's old contents.
  if (ErrorCode != 0) {
    reportDevice().abandon();
  } else if (!reportDevice().close()) {
    ReportFailed = true;
  }
  return !ReportFailed;
}

bool reportChannelFailed() { return ReportFailed; }

void resetReportChannel() {
  ReportOnDevice = false;
  ReportOpen = false;
  ReportFailed = false;
}

void reportWrite(std::string_view text) {
  if (ReportFailed) return;
  if (!ReportOnDevice) {
    console().writeText(text);
    return;
  }
  if (!ReportOpen) return;
  if (!reportDevice().write(text)) ReportFailed = true;
}

// A failed report write silences both channels for the rest of the run, as DOS output does once an
// error is pending; direct writes into the cells still show.
void screenWrite(std::string_view text) {
  if (ReportFailed) return;
  console().writeText(text);
}

std::string decimal(__int128 value) {
  if (value >= INT64_MIN && value <= INT64_MAX) return std::to_string(static_cast<int64_t>(value));
  // Only a byte total gets here: its digits from the last, of its magnitude as an unsigned value.
  const bool negative = value < 0;
  auto rest = negative ? -static_cast<unsigned __int128>(value) : static_cast<unsigned __int128>(value);
  std::string digits;
  for (; rest != 0; rest /= 10)
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(rest % 10)));
  return negative ? "-" + digits : digits;
}

// Groups any number of digits: sizes on the host can pass the 10 digits of a 32-bit value.
std::string formatGroupedNumber(std::string_view digits, int width) {
  std::string grouped;
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return rightAligned(grouped, width);
}

std::string rightAligned(std::string_view text, int width) {
  std::string result;
  if (static_cast<int>(text.size()) < width) result.assign(static_cast<size_t>(width) - text.size(), ' ');
  result += text;
  return result;
}

void endReportLine() { reportWrite("\r\n"); }
void endScreenLine() { screenWrite("\r\n"); }

void writeScreenLine(std::string_view text) {
  screenWrite(text);
  endScreenLine();
}

void writePadding(std::string_view text, int width) {
  const int k = width - static_cast<int>(text.size());
  reportWrite(std::string(static_cast<size_t>(k >= 1 ? k : 1), ' '));
}

void writeDirHighlight(std::string_view text) {
  Console& c = console();
  writeAt(c.cursorColumn(), c.cursorRow(), text, DirectoryColour, Background);
}

void writePrintedRule() {
  if (indentedLayout(WorkingSettings.displayFormat)) {
    reportWrite("  " + std::string(76, '-'));
  } else {
    reportWrite(" " + std::string(78, '-'));
  }
}

// Leaves the cursor in column 80 of the rule's row, where the column layouts draw their joins.
void writeScreenRule() { screenWrite(" " + std::string(78, static_cast<char>(196))); }

// Called in column 1 just after a line end. The two line ends make room for the prompt below the
// cursor's row (scrolling on the last rows); afterwards the cursor is back where it stood.
bool pauseForKey() {
  Console& c = console();
  endScreenLine();
  endScreenLine();
  c.moveCursor(1, c.cursorRow() - 1);
  centreTitle(c.cursorRow(), " press a key to continue ");
  screenWrite("\b");
  const bool escape = readKeyCode() == 27;
  c.moveCursor(1, c.cursorRow());
  c.clearToEndOfRow();
  c.moveCursor(1, c.cursorRow() - 2);
  endScreenLine();
  return escape;
}

}  // namespace dirka
