/*
 * Builds scans without reading a disk and turns listings back into text a test can compare.
 * Entries named E1, E2 and so on go in through numberedEntries(); the rows that come out of a
 * console or report go through entryOrder(), which keeps just their numbers. newspaperPage() and
 * acrossPage() write the expected order in that same notation.
 */
#include "support/listing_support.h"

#include <regex>

#include "platform/dos_attributes.h"

namespace dirka {

FileEntry fileEntry(const std::string& name, int64_t size, uint32_t dateTime, uint8_t attribute) {
  FileEntry entry;
  entry.name = name;
  entry.size = size;
  entry.dateTime = dateTime;
  entry.attribute = attribute;
  return entry;
}

FileEntry directoryEntry(const std::string& name, uint32_t dateTime) {
  return fileEntry(name, 0, dateTime, DirectoryBit);
}

Scan scanOf(const std::vector<FileEntry>& entries) {
  Scan scan;
  scan.records.assign(entries.begin(), entries.end());
  // The table holds pointers into scan.records, so every record is in place before the first
  // address is taken.
  for (const FileEntry& record : scan.records) scan.entryTable.push_back(&record);
  scan.fileCount = static_cast<int>(scan.records.size());
  return scan;
}

Scan numberedEntries(int count) {
  std::vector<FileEntry> entries;
  for (int i = 1; i <= count; ++i) entries.push_back(fileEntry("E" + std::to_string(i), i));
  return scanOf(entries);
}

std::vector<std::string> screenTranscript(const MemoryConsole& console) {
  std::vector<std::string> rows = console.scrolledOff;
  for (int y = 1; y <= console.rows(); ++y) rows.push_back(console.rowText(y));
  return rows;
}

// An empty report gives one empty string, and a lone CR or LF stays inside its line.
std::vector<std::string> reportLines(const std::string& report) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = report.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(report.substr(start, end - start));
  }
  lines.push_back(report.substr(start));
  return lines;
}

std::string entryOrder(const std::vector<std::string>& lines) {
  // The word boundaries keep names such as FILE1 from counting as an entry.
  static const std::regex Name("\\bE([0-9]+)\\b");
  std::string order;
  bool pendingGap = false;
  for (const std::string& line : lines) {
    if (line.find("----") != std::string::npos || line.find('\xC4') != std::string::npos) break;
    std::string numbers;
    for (std::sregex_iterator it(line.begin(), line.end(), Name), end; it != end; ++it) {
      numbers += (numbers.empty() ? "" : ",") + (*it)[1].str();
    }
    if (numbers.empty()) {
      // A row without entry numbers is held back until another entry row follows, so several in a
      // row give one "|" and trailing ones give none.
      pendingGap = !order.empty();
      continue;
    }
    if (pendingGap) order += "|";
    pendingGap = false;
    order += "(" + numbers + ")";
  }
  return order;
}

// With start 1, height 4, columns 3 and last 10 this gives "(1,5,9)(2,6,10)(3,7)(4,8)".
std::string newspaperPage(int start, int height, int columns, int last) {
  std::string order;
  for (int j = 1; j <= height && start + j - 1 <= last; ++j) {
    std::string numbers;
    for (int c = 0; c < columns && start + j - 1 + c * height <= last; ++c) {
      numbers += (numbers.empty() ? "" : ",") + std::to_string(start + j - 1 + c * height);
    }
    order += "(" + numbers + ")";
  }
  return order;
}

// Entries 1 to 5 in 2 columns give "(1,2)(3,4)(5)"; columns must be at least 1, being the loop's
// step.
std::string acrossPage(int first, int last, int columns) {
  std::string order;
  for (int i = first; i <= last; i += columns) {
    std::string numbers;
    for (int e = i; e < i + columns && e <= last; ++e)
      numbers += (numbers.empty() ? "" : ",") + std::to_string(e);
    order += "(" + numbers + ")";
  }
  return order;
}

}  // namespace dirka
