#pragma once
// Helpers for the listing tests: an entry table filled straight from records, and the listing read
// back from the screen or from a report as the entry numbers on each line.

#include <cstdint>
#include <string>
#include <vector>

#include "dirdata/entries.h"
#include "platform/pc/memory_pc.h"

namespace dirka {

FileEntry fileEntry(const std::string& name, int64_t size, uint32_t dateTime = 0, uint8_t attribute = 0x20);
FileEntry directoryEntry(const std::string& name, uint32_t dateTime = 0);

/// A scan that found these records, in this order.
Scan scanOf(const std::vector<FileEntry>& entries);
/// Files named E1, E2, ... in table order, so that a listing shows where each entry went.
Scan numberedEntries(int count);

/// Every screen row written so far: those scrolled off the top, then the rows on the screen.
std::vector<std::string> screenTranscript(const MemoryConsole& console);
/// A report split at its CR LF line ends (the text after the last one is the last element).
std::vector<std::string> reportLines(const std::string& report);

/// The numbered entries line by line, "(1,5,9)(2,6,10)"; a blank row between listing lines shows as
/// "|", leading blank rows are dropped, and reading stops at the closing rule.
std::string entryOrder(const std::vector<std::string>& lines);

/// The lines of a newspaper page: line j holds start + j - 1 + c x height for c below columns, up
/// to the last entry.
std::string newspaperPage(int start, int height, int columns, int last);
/// The lines of an across page: entries first to last, `columns` a line.
std::string acrossPage(int first, int last, int columns);

}  // namespace dirka
