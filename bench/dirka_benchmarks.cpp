// Micro benchmarks of the parts whose cost grows with the screen or the directory: the terminal
// renderer, the DOS alias maker and the entry sort.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings.h"
#include "dirdata/entries.h"
#include "dirdata/sorting.h"
#include "platform/cell_grid.h"
#include "platform/host/short_names.h"
#include "platform/host/terminal_renderer.h"
#include "platform/pc/memory_pc.h"

namespace dirka {
namespace {

constexpr int ScreenRows = 25;

// A five-column page as the listing draws it: 23 lines of five NAME.EXT cells, each with a
// coloured name, a plain size and a separator, under a header row and above a prompt row.
CellGrid fiveColumnPage() {
  CellGrid grid(ScreenRows);
  const auto write = [&](int x, int y, const std::string& text, uint8_t attribute) {
    for (size_t i = 0; i < text.size() && x + static_cast<int>(i) <= CellGrid::Columns; ++i) {
      grid.set(x + static_cast<int>(i), y, {static_cast<uint8_t>(text[i]), attribute});
    }
  };
  write(2, 1, "Directory of  C:\\WORK\\*.*", 0x0E);
  for (int line = 2; line <= 24; ++line) {
    for (int column = 0; column < 5; ++column) {
      char cell[17];
      std::snprintf(cell, sizeof cell, "F%04d   .TXT", line * 5 + column);
      const int x = 1 + column * 16;
      write(x + 1, line, cell, static_cast<uint8_t>(0x0A + column));
      write(x + 14, line, "\xB3", 0x07);
    }
  }
  write(1, 25, "Press any key to continue", 0x70);
  return grid;
}

void RendererFirstDraw(benchmark::State& state) {
  CellGrid grid = fiveColumnPage();
  TerminalRenderer renderer(1, CellGrid::Columns, true);
  size_t bytes = 0;
  for (auto _ : state) {
    renderer.invalidate();
    const std::string frame = renderer.render(grid, 1, ScreenRows);
    bytes = frame.size();
    benchmark::DoNotOptimize(frame.data());
  }
  state.counters["bytes_per_frame"] = static_cast<double>(bytes);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(RendererFirstDraw);

void RendererRedrawOneCell(benchmark::State& state) {
  CellGrid grid = fiveColumnPage();
  TerminalRenderer renderer(1, CellGrid::Columns, true);
  renderer.render(grid, 1, ScreenRows);
  size_t bytes = 0;
  uint8_t glyph = 'A';
  for (auto _ : state) {
    glyph = glyph == 'A' ? 'B' : 'A';
    grid.set(40, 12, {glyph, 0x0C});
    const std::string frame = renderer.render(grid, 1, ScreenRows);
    bytes = frame.size();
    benchmark::DoNotOptimize(frame.data());
  }
  state.counters["bytes_per_frame"] = static_cast<double>(bytes);
}
BENCHMARK(RendererRedrawOneCell);

// Host names as a large directory holds them: long enough to need a "~N" tail, mostly sharing
// their first six characters, with some plain 8.3 names and a few case variants among them.
std::vector<std::string> hostNames(int count) {
  std::vector<std::string> names;
  names.reserve(static_cast<size_t>(count));
  char name[32];
  for (int i = 0; i < count; ++i) {
    const int kind = i % 10;
    if (kind == 0) {
      std::snprintf(name, sizeof name, "N%06d.TXT", i);
    } else if (kind == 1) {
      std::snprintf(name, sizeof name, "Report %d.Final.docx", i);
    } else {
      std::snprintf(name, sizeof name, "file%06d.txt", i);
    }
    names.emplace_back(name);
  }
  return names;
}

void MakeShortNames(benchmark::State& state) {
  const std::vector<std::string> names = hostNames(static_cast<int>(state.range(0)));
  // The program hands over views of the names in its directory listing.
  const std::vector<std::string_view> views(names.begin(), names.end());
  for (auto _ : state) {
    std::vector<ShortName> aliases = makeShortNames(views);
    benchmark::DoNotOptimize(aliases.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(MakeShortNames)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The largest table the program sorts, filled in find order; the table is put back into that
// order before each sort, which costs a copy of 511 references.
class SortFixture {
public:
  explicit SortFixture(bool equalSizes) {
    pc_.install();
    for (int i = 0; i < SortLimit - 1; ++i) {
      const int scrambled = (i * 7919) % (SortLimit - 1);
      char name[13];
      std::snprintf(name, sizeof name, "F%05d.%s", scrambled, i % 3 == 0 ? "TXT" : "C");
      const int64_t size = equalSizes ? scrambled % 8 : scrambled;
      records_.push_back(
          FileEntry{0x20, static_cast<uint32_t>(scrambled), size, name, extensionKey(name, 0x20)});
      findOrder_.push_back(&records_.back());
    }
    table_ = findOrder_;
  }
  void restore() { table_ = findOrder_; }
  std::vector<const FileEntry*>& table() { return table_; }

private:
  MemoryPc pc_;
  std::deque<FileEntry> records_;
  std::vector<const FileEntry*> findOrder_;
  std::vector<const FileEntry*> table_;
};

void sortBenchmark(benchmark::State& state, int16_t key, bool equalSizes) {
  SortFixture fixture(equalSizes);
  for (auto _ : state) {
    fixture.restore();
    orderEntries(fixture.table(), key, true, DisplayFormat::FiveColumns);
    benchmark::DoNotOptimize(fixture.table().data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(fixture.table().size()));
}

void SortByName(benchmark::State& state) { sortBenchmark(state, SortKey::Name, false); }
BENCHMARK(SortByName);

void SortBySizeEqualKeys(benchmark::State& state) { sortBenchmark(state, SortKey::Size, true); }
BENCHMARK(SortBySizeEqualKeys);

}  // namespace
}  // namespace dirka

BENCHMARK_MAIN();
