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
  if (ReportOnDevice && !reportDevice().close()) ReportFailed = true;
  return !ReportFailed;
}

bool reportChannelFailed() { return ReportFailed; }

void reportWrite(std::string_view text) {
  if (!ReportOnDevice) {
    console().writeText(text);
    return;
  }
  if (!ReportOpen || ReportFailed) return;
  if (!reportDevice().write(text)) ReportFailed = true;
}

void screenWrite(std::string_view text) { console().writeText(text); }

std::string decimal(int64_t value) { return std::to_string(value); }

std::string formatGroupedNumber(std::string_view digits, int width) {
  std::string grouped;
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0 && digits[i - 1] != '-') grouped += ',';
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
  const int16_t format = WorkingSettings.displayFormat;
  if (format == 3 || format == 5) {
    reportWrite("  " + std::string(76, '-'));
  } else {
    reportWrite(" " + std::string(78, '-'));
  }
}

void writeScreenRule() { screenWrite(" " + std::string(78, static_cast<char>(196))); }

bool pauseForKey() {
  Console& c = console();
  endScreenLine();
  endScreenLine();
  c.moveCursor(1, c.cursorRow() - 1);
  centreText(c.cursorRow(), " press a key to continue ", Background, Foreground & 7);
  screenWrite("\b");
  const bool escape = readKeyCode() == 27;
  c.moveCursor(1, c.cursorRow());
  c.clearToEndOfRow();
  c.moveCursor(1, c.cursorRow() - 2);
  endScreenLine();
  return escape;
}

}  // namespace dirka
