#pragma once
// The report channel (the console, or a device or file) and the screen channel, with the line
// primitives the layouts, the header and the summary are built from.

#include <cstdint>
#include <string>
#include <string_view>

namespace dirka {

/// Opens the report channel on DeviceName when Redirected, otherwise on the console. A device or
/// file that fails to open leaves its DOS error in PendingIoError.
void openReportChannel();
/// Completes the report; false when it did not fully reach its device or file. After an error
/// report (ErrorCode is set) the report is abandoned instead, so a file keeps its old contents.
bool closeReportChannel();
/// True when output to the report channel has failed (later text is dropped).
bool reportChannelFailed();
/// Forgets the channel state of an earlier run (a new run in the same process, as tests do).
void resetReportChannel();

void reportWrite(std::string_view text);
void screenWrite(std::string_view text);

/// Decimal text of a number, up to the width of the byte totals.
std::string decimal(__int128 value);
/// The digits with "," between groups of three, then spaces in front up to width.
std::string formatGroupedNumber(std::string_view digits, int width);
/// Text right-aligned in a field of the width (never cut).
std::string rightAligned(std::string_view text, int width);

void endReportLine();
void endScreenLine();
void writeScreenLine(std::string_view text);
/// Spaces up to width after the text, and at least one.
void writePadding(std::string_view text, int width);
void writeDirHighlight(std::string_view text);
void writePrintedRule();
void writeScreenRule();
/// Shows the page prompt, waits for a key, erases the prompt; true for Esc.
bool pauseForKey();

}  // namespace dirka
