// Any file sizes (up to 2^63 - 1 bytes each, more files than the table holds), cluster size and
// disk figures: the summary's byte totals are the exact sums, the efficiency is a percentage
// shown exactly when both totals are above zero, and the screen summary is drawn without fault.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/run.h"
#include "app/run_sequence.h"
#include "fuzz_directory.h"
#include "listing/variant.h"

using namespace dirka;

namespace {

constexpr size_t HeaderSize = 16;
constexpr size_t MostFiles = EntryTableSize + 20;

uint64_t read64(const uint8_t* bytes) {
  uint64_t value = 0;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

// The figures of the drive: a cluster of 1 to 64 sectors of 1 to 32768 bytes and cluster counts
// whose byte figures fit in 64 bits, as a host gives them; or a drive whose query fails.
Result<DiskFreeSpace> figuresOf(const uint8_t* header) {
  if ((header[0] & 0x80) != 0) return Status(DosError::InvalidDrive);
  DiskFreeSpace figures;
  figures.sectorsPerCluster = 1 + header[0] % 64;
  figures.bytesPerSector = int64_t{1} << (header[1] % 16);
  const auto most = static_cast<uint64_t>(INT64_MAX / (figures.sectorsPerCluster * figures.bytesPerSector));
  const auto count = [most](uint64_t value) { return static_cast<int64_t>(value % (most + 1)); };
  figures.totalClusters = count(read64(header + 2));
  figures.freeClusters = count(static_cast<uint64_t>(header[10]) << (header[11] % 64));
  figures.availableClusters = std::min(figures.freeClusters, count(header[12] * uint64_t{0x10101}));
  return figures;
}

std::string digitsOf(unsigned __int128 value) {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
    value /= 10;
  } while (value != 0);
  return digits;
}

// The figure after `label` on the report line that begins with `line`, without its commas.
std::string figureAfter(const std::string& report, std::string_view line, std::string_view label) {
  const size_t start = report.find(line);
  if (start == std::string::npos) return {};
  const size_t at = report.find(label, start);
  if (at == std::string::npos) return {};
  const size_t end = report.find('\r', at);
  std::string figure;
  for (const char c : report.substr(at + label.size(), end - at - label.size())) {
    if (c != ',' && c != ' ') figure += c;
  }
  return figure;
}

void checkReport(const std::string& report, unsigned __int128 used, unsigned __int128 allocated) {
  check(figureAfter(report, "Bytes used in", "Files ") == digitsOf(used),
        "the report's bytes used are the exact sum");
  check(figureAfter(report, "Bytes allocated in", "Clusters ") == digitsOf(allocated),
        "the report's allocation is the exact sum");
  const std::string efficiency = figureAfter(report, "Efficiency of Storage is", "is");
  check(efficiency.empty() == (used == 0 || allocated == 0),
        "an efficiency line exactly when both totals are above 0");
  if (efficiency.empty()) return;
  check(efficiency.back() == '%', "the efficiency ends with %");
  const std::string number = efficiency.substr(0, efficiency.size() - 1);
  check(!number.empty() && number.size() <= 3 && number.find_first_not_of("0123456789") == std::string::npos,
        "the efficiency is a whole number");
  check(std::stoi(number) <= 100, "the efficiency is at most 100");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < HeaderSize) return 0;
  const Result<DiskFreeSpace> figures = figuresOf(data);
  const int64_t cluster = figures.ok() ? figures->sectorsPerCluster * figures->bytesPerSector : 0;
  const size_t files = std::min((size - HeaderSize) / 8, MostFiles);
  for (const bool toReport : {true, false}) {
    MemoryPc pc;
    prepareFuzzPc(pc);
    pc.addDrive('C', figures);
    pc.addDirectory("C:\\BIG");
    pc.setCurrent('C', "BIG");
    unsigned __int128 used = 0;
    unsigned __int128 allocated = 0;
    for (size_t i = 0; i < files; ++i) {
      const auto fileSize = static_cast<int64_t>(read64(data + HeaderSize + 8 * i) & INT64_MAX);
      char name[16];
      std::snprintf(name, sizeof name, "F%07zu.DAT", i);
      pc.addFile(std::string("C:\\BIG\\") + name, fileSize);
      if (i >= static_cast<size_t>(EntryTableSize)) continue;
      used += static_cast<uint64_t>(fileSize);
      const auto whole = static_cast<unsigned __int128>(fileSize);
      allocated += cluster == 0 ? whole : (whole + cluster - 1) / cluster * cluster;
    }
    Run run((data[13] & 1) != 0 ? AcrossVariant : DownVariant);
    // Mostly the summary alone: a layout writing 520 entry lines takes most of a run's time.
    const std::string layout = data[14] % 4 != 0 ? "/6" : "/" + std::to_string(1 + data[14] / 4 % 5);
    pc.args = toReport ? std::vector<std::string>{layout, "}R.TXT"} : std::vector<std::string>{layout};
    const int exitCode = runProgram(run);
    check(exitCode == 0, "a listing of files ends with exit code 0");
    if (toReport) checkReport(pc.reports["R.TXT"], used, allocated);
  }
  return 0;
}
