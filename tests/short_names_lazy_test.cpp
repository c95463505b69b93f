// The aliases a listing asks for one by one (ShortNames) are those of the whole directory at once
// (makeShortNames), on random directories whose names crowd a few bases: tails of one to four
// digits, bases that agree on fewer and fewer characters, case twins of plain names, plain names
// holding a "~" that a tail would take, names outside ASCII, leading dots and blanks.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/files/short_names.h"

namespace dirka {
namespace {

// The engine's raw output is the same with every library (unlike the standard distributions).
class Random {
public:
  explicit Random(uint64_t seed) : engine_(seed) {}
  size_t below(size_t limit) { return static_cast<size_t>(engine_() % limit); }

private:
  std::mt19937_64 engine_;
};

// The name with the case of some of its ASCII letters turned.
std::string flipCase(Random& random, std::string name) {
  for (char& c : name) {
    const bool letter = (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
    if (letter && random.below(2) == 1) c = static_cast<char>(c ^ 0x20);
  }
  return name;
}

// Without `tildes`, no plain name holds a "~": every tail of a counter is free.
std::string randomName(Random& random, const std::vector<std::string>& earlier, bool tildes = true) {
  static const char* const Bases[] = {"report", "Report 2024", "reportage", "repo",
                                      "rep",    "r",           "abcdefgh",  "ABCDEF",
                                      "ab",     ".hidden",     " blank",    "\xC3\xA9t\xC3\xA9"};
  static const char* const Extensions[] = {".txt", ".TXT", ".tar.gz", "", ".c", ".jpeg"};
  static const char* const Tilde[] = {"REPORT~", "REPOR~", "REPO~", "REP~", "ABCDEF~", "AB~"};
  size_t kind = random.below(10);
  if (kind == 1 && !tildes) kind = 2;
  switch (kind) {
    case 0:  // a case twin of an earlier name
      if (!earlier.empty()) return flipCase(random, earlier[random.below(earlier.size())]);
      [[fallthrough]];
    case 1:  // a plain name holding a "~" that a tail may want
      return std::string(Tilde[random.below(std::size(Tilde))]) + std::to_string(1 + random.below(120)) +
             (random.below(2) == 0 ? ".TXT" : "");
    case 2: {  // a plain 8.3 name
      std::string name = "r" + std::to_string(random.below(1000));
      return random.below(2) == 0 ? name + ".txt" : name;
    }
    default:
      return std::string(Bases[random.below(std::size(Bases))]) + " " + std::to_string(random.below(5000)) +
             Extensions[random.below(std::size(Extensions))];
  }
}

// Names of `count` drawn as above, no two alike.
PackedNames randomDirectory(Random& random, size_t count, bool tildes = true) {
  std::vector<std::string> earlier;
  std::set<std::string> seen;
  PackedNames names;
  while (names.size() < count) {
    std::string name = randomName(random, earlier, tildes);
    if (name == "." || name == ".." || !seen.insert(name).second) continue;
    earlier.push_back(name);
    names.add(name);
  }
  return names;
}

// Spread over threads, the names are converted in stretches, and a plain name that a case twin in
// another stretch takes from it waits for a tail there: the aliases are those of one thread (and
// no thread at all is one). A set
// for the first entries asked for every name settles subtrees first, then every group at once.
TEST(ShortNames, ThreadsChangeNoAlias) {
  Random random(7);
  for (const size_t count : {50, 3000, 20000}) {
    const PackedNames names = randomDirectory(random, count);
    std::vector<ShortName> one(names.size());
    makeShortNames(names, one, 1);
    for (const size_t threads : {0, 2, 3, 8}) {
      SCOPED_TRACE(std::to_string(count) + " names, " + std::to_string(threads) + " threads");
      std::vector<ShortName> spread(names.size());
      makeShortNames(names, spread, threads);
      ShortNames asked(names, threads);
      ShortNames atOnce(names, threads, AliasSettling::AtOnce);
      for (size_t i = 0; i < names.size(); ++i) {
        ASSERT_EQ(spread[i].view(), one[i].view()) << "entry " << i << ", " << names[i];
        ASSERT_EQ(asked[i].view(), one[i].view()) << "entry " << i << ", " << names[i];
        ASSERT_EQ(atOnce[i].view(), one[i].view()) << "entry " << i << ", " << names[i];
      }
    }
  }
}

// With no plain name holding a "~", a counter's tails are numbered straight from its first.
TEST(ShortNames, AListedAliasWithEveryTailFreeIsTheOneOfTheWholeDirectory) {
  Random random(99);
  const PackedNames names = randomDirectory(random, 5000, false);
  std::vector<ShortName> whole(names.size());
  makeShortNames(names, whole, 1);
  ShortNames asked(names, 1);
  for (size_t i = 0; i < 600; ++i)
    ASSERT_EQ(asked[i].view(), whole[i].view()) << "entry " << i << ", " << names[i];
}

TEST(ShortNames, EveryListedAliasIsTheOneOfTheWholeDirectory) {
  constexpr size_t Listed = 520;  // the entries a listing's table takes, in find order
  Random random(2024);
  for (const size_t count : {40, 700, 3000, 20000}) {
    for (size_t threads = 1; threads <= 3; threads += 2) {
      SCOPED_TRACE(std::to_string(count) + " names, " + std::to_string(threads) + " threads");
      const PackedNames names = randomDirectory(random, count);
      std::vector<ShortName> whole(names.size());
      makeShortNames(names, whole, threads);
      ShortNames asked(names, threads);
      for (size_t i = 0; i < std::min(Listed, names.size()); ++i)
        ASSERT_EQ(asked[i].view(), whole[i].view()) << "entry " << i << ", " << names[i];
      // Asked again, and for entries further on in any order, an alias stays the same.
      for (size_t n = 0; n < 200; ++n) {
        const size_t i = random.below(names.size());
        ASSERT_EQ(asked[i].view(), whole[i].view()) << "entry " << i << ", " << names[i];
      }
    }
  }
}

}  // namespace
}  // namespace dirka
