// Micro benchmarks of the parts whose cost grows with the screen or the directory: the terminal
// renderer, the DOS alias maker (realistic, colliding and already-8.3 names) and the entry sort.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <deque>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings.h"
#include "dirdata/entries.h"
#include "dirdata/sorting.h"
#include "platform/cell_grid.h"
#include "platform/host/files/short_names.h"
#include "platform/host/terminal/terminal_renderer.h"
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

// The alias maker on three kinds of directory, names packed as the directory reader packs them:
// realistic long names (words, blanks, several dots, UTF-8, about 15 % already 8.3, from a fixed
// seed), colliding names that share their first six characters and extension, so that the tails
// grow to five digits, and names that are already 8.3 (some case twins among them).
enum class NameKind { Realistic, Colliding, Plain };

class SplitMix {
public:
  explicit SplitMix(uint64_t seed) : state_(seed) {}
  size_t below(size_t limit) {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<size_t>((z ^ (z >> 31)) % limit);
  }

private:
  uint64_t state_;
};

std::string plainName(SplitMix& random) {
  static constexpr std::string_view Characters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-";
  std::string name;
  for (size_t i = 0, length = 1 + random.below(8); i < length; ++i)
    name += Characters[random.below(Characters.size())];
  name += '.';
  for (size_t i = 0, length = 1 + random.below(3); i < length; ++i) name += Characters[random.below(26)];
  return name;
}

std::string realisticName(SplitMix& random) {
  static constexpr std::string_view Words[] = {"Report", "invoice", "photo", "IMG",    "Budget", "meeting",
                                               "notes",  "draft",   "final", "Résumé", "naïve",  "日本語",
                                               "Москва", "straße",  "Q3",    "2024",   "README", "backup"};
  static constexpr std::string_view Extensions[] = {"txt", "pdf", "jpg", "JPEG", "docx", "tar.gz", "md", "c"};
  if (random.below(100) < 15) return plainName(random);
  std::string name;
  const size_t limit = 5 + random.below(30);
  while (name.size() < limit) {
    if (!name.empty()) name += " ._-"[random.below(4)];
    name += Words[random.below(std::size(Words))];
    if (random.below(3) == 0) name += std::to_string(random.below(100000));
  }
  return name + "." + std::string(Extensions[random.below(std::size(Extensions))]);
}

PackedNames namesOf(NameKind kind, int count) {
  PackedNames names;
  SplitMix random(16);
  std::set<std::string> seen;
  char buffer[48];
  while (static_cast<int>(seen.size()) < count) {
    std::string name;
    if (kind == NameKind::Realistic) name = realisticName(random);
    if (kind == NameKind::Plain) name = plainName(random);
    if (kind == NameKind::Colliding) {
      std::snprintf(buffer, sizeof buffer, "Quarterly report %07zu.pdf", seen.size());
      name = buffer;
    }
    if (seen.insert(name).second) names.add(name);
  }
  return names;
}

void shortNamesBenchmark(benchmark::State& state, NameKind kind) {
  const PackedNames names = namesOf(kind, static_cast<int>(state.range(0)));
  std::vector<ShortName> aliases(names.size());
  for (auto _ : state) {
    makeShortNames(names, aliases);
    benchmark::DoNotOptimize(aliases.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ShortNamesRealistic(benchmark::State& state) { shortNamesBenchmark(state, NameKind::Realistic); }
BENCHMARK(ShortNamesRealistic)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
void ShortNamesColliding(benchmark::State& state) { shortNamesBenchmark(state, NameKind::Colliding); }
BENCHMARK(ShortNamesColliding)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
void ShortNamesAlready83(benchmark::State& state) { shortNamesBenchmark(state, NameKind::Plain); }
BENCHMARK(ShortNamesAlready83)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One component of the working directory among 100,000 realistic names: only the names sharing its
// basis are given aliases.
void ShortNameOfOneAmongMany(benchmark::State& state) {
  PackedNames names = namesOf(NameKind::Realistic, 100000);
  names.add("Project Files 2024");
  for (auto _ : state) {
    const ShortName alias = shortNameIn(names, names.size() - 1);
    benchmark::DoNotOptimize(alias.bytes.data());
  }
}
BENCHMARK(ShortNameOfOneAmongMany)->Unit(benchmark::kMillisecond);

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
      records_.push_back(FileEntry{0x20, static_cast<uint32_t>(scrambled), size, name});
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

void sortBenchmark(benchmark::State& state, SortKey key, bool equalSizes) {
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
