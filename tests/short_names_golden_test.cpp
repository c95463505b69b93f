// Pins the aliases of 20,000 varied names made from a fixed seed: a hash of every alias and a sample
// of them spelled out, so that a faster alias maker can be checked to give exactly the same aliases.
// DIRKA_WRITE_SHORT_NAMES_GOLDEN=1 rewrites the reference file from the current implementation.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/host/files/short_names.h"

namespace dirka {
namespace {

// The reference file depends on this count, on the step below, on the seed in goldenNames and on
// the order of the random draws. A change to any of them calls for a rewritten file.
constexpr size_t NameCount = 20000;
// Indexes 0, 61, 122 and so on up to 19947 are spelled out in the file, 328 aliases in all.
constexpr size_t SampleStep = 61;
const std::string GoldenFile = std::string(DIRKA_TEST_DATA_DIR) + "/short_names_golden.txt";

// splitmix64: the same sequence on every compiler and library, unlike the standard distributions.
class Random {
public:
  explicit Random(uint64_t seed) : state_(seed) {}
  // The state moves on by a fixed odd step and wraps at 64 bits, which is well defined for
  // unsigned numbers. The mixing works on the copy z, so it has no effect on the numbers that
  // follow.
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Gives 0 to limit - 1. The limit must not be zero, as it is a divisor. The slight unevenness of
  // a remainder does no harm, since the tests need variety and not exact odds.
  size_t below(size_t limit) { return static_cast<size_t>(next() % limit); }
  // The array length is deduced from the argument, so the index stays in range when a table grows.
  // The result refers into the table and is valid as long as the table is.
  template <typename T, size_t N>
  const T& pick(const T (&items)[N]) {
    return items[below(N)];
  }

private:
  uint64_t state_;
};

// Takes one draw for each character, so a length of 0 gives an empty string and leaves the
// generator untouched. The alphabet must not be empty.
std::string randomChars(Random& random, std::string_view alphabet, size_t length) {
  std::string text;
  for (size_t i = 0; i < length; ++i) text += alphabet[random.below(alphabet.size())];
  return text;
}

std::string flipCase(Random& random, std::string name) {
  for (char& c : name) {
    // The draw comes before the test for a letter, so a digit or a byte outside ASCII uses one up
    // too. Testing for letters first would shift the draws after it and change the names that
    // follow.
    if (random.below(2) == 0) continue;
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 32);
    else if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c + 32);
  }
  return name;
}

// One name of a randomly chosen kind; earlier names feed the case duplicates.
std::string randomName(Random& random, const std::vector<std::string>& earlier) {
  static constexpr std::string_view Plain = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static constexpr std::string_view Punctuation = "!#$%&'()-@^_`{}~";
  static const char* const Bases[] = {"longfilename", "file", "Document", "report 2024", "ab",
                                      "photo_",       "x",    "Read Me",  "data.backup", "abcdefg"};
  static const char* const Extensions[] = {"",        ".txt", ".TXT",  ".c",  ".html",
                                           ".tar.gz", ".",    ".jpeg", ".Doc"};
  static const char* const Odd[] = {"\xC3\xA9",
                                    "\xC3\x89",
                                    "\xC3\xBC",
                                    "\xC3\xB1",
                                    "\xE2\x82\xAC",
                                    "\xE2\x98\xBA",
                                    "e\xCC\x81",
                                    "\xFF",
                                    "\xFE\xFD",
                                    "\xC3(",
                                    "\xC0\xAF",
                                    "\xED\xA0\x80",
                                    "\x01",
                                    "\t",
                                    "\x7F",
                                    "\x1B[1m",
                                    "+",
                                    ",",
                                    ";",
                                    "=",
                                    "[",
                                    "]",
                                    " ",
                                    "."};
  // Drawn before the kind is chosen, and so also for kinds that make no use of it. Moving it into
  // the cases would change the sequence of names.
  const std::string extension = random.pick(Extensions);
  switch (random.below(10)) {
    // One to eight characters, then in two cases out of three a dot and one to three more.
    case 0:  // already a valid 8.3 name, in lower or mixed case
      return flipCase(
          random, randomChars(random, Plain, 1 + random.below(8)) +
                      (random.below(3) == 0 ? "" : "." + randomChars(random, Plain, 1 + random.below(3))));
    // The E and up to two punctuation characters keep the extension within three.
    case 1:  // valid 8.3 with punctuation
      return randomChars(random, std::string(Plain) + std::string(Punctuation), 1 + random.below(8)) + ".E" +
             randomChars(random, Punctuation, random.below(3));
    // Not all of these are long: "file" with 1499 has just eight characters and can still be a
    // plain name, while "longfilename" has to be cut.
    case 2:  // long names sharing a few bases, numbered far enough to need wide tails
      return flipCase(random, std::string(random.pick(Bases)) + std::to_string(random.below(1500))) +
             extension;
    // The parts may all come out empty, or leave a single dot. goldenNames drops such results and
    // draws again.
    case 3:  // dots anywhere
      return std::string(random.below(3), '.') + randomChars(random, Plain, random.below(10)) +
             std::string(random.below(3), '.') + randomChars(random, Plain, random.below(5)) + extension;
    // Two of the five characters in this alphabet are blanks, so leading, trailing and repeated
    // blanks are common, and a name may hold nothing else.
    case 4:  // blanks
      return randomChars(random, "ab c ", 1 + random.below(12)) + extension;
    case 5:  // characters outside ASCII, valid or not, and forbidden ones
    {
      std::string name;
      const size_t parts = 1 + random.below(4);
      for (size_t i = 0; i < parts; ++i) {
        name += random.pick(Odd);
        name += randomChars(random, Plain, random.below(4));
      }
      return name + extension;
    }
    // The first name has no earlier one to vary, and below(0) would divide by zero, hence the
    // fixed name. A variant equal to its source is dropped later as a duplicate.
    case 6:  // a case variant of an earlier name
      if (!earlier.empty()) return flipCase(random, earlier[random.below(earlier.size())]);
      return "seed";
    // Keeps four to six characters of a base, or the whole of a shorter one: "longfilename" cut to
    // six with number 7 gives "longfi~7" before the case is turned.
    case 7:  // names that look like generated aliases
      return flipCase(random, std::string(random.pick(Bases)).substr(0, 6 - random.below(3)) + "~" +
                                  std::to_string(1 + random.below(120)) + extension);
    case 8:  // short bases that crowd one group
      return std::string(random.pick(Bases)).substr(0, 2) + randomChars(random, Plain, 5 + random.below(5)) +
             extension;
    // Bytes run from 1 to 255, so there is no zero byte. A slash can come up and is sorted out by
    // goldenNames.
    default:  // raw bytes
    {
      std::string name;
      const size_t length = 1 + random.below(14);
      for (size_t i = 0; i < length; ++i) name += static_cast<char>(1 + random.below(255));
      return name;
    }
  }
}

// Distinct names as one directory holds them: never empty, ".", "..", or with a slash.
std::vector<std::string> goldenNames() {
  Random random(20240301);
  std::vector<std::string> names;
  std::set<std::string> seen;
  // Counts accepted names, so rejected ones cost extra draws but leave no gaps. The list so far is
  // handed to randomName, which means case variants are made from names that were really kept.
  while (names.size() < NameCount) {
    std::string name = randomName(random, names);
    if (name.empty() || name == "." || name == ".." || name.size() > 255) continue;
    if (name.find('/') != std::string::npos) continue;
    // The set keeps its own copy, so the name can still be moved into the list afterwards. The
    // list and not the set is returned, because the sample indexes refer to the order of drawing.
    if (seen.insert(name).second) names.push_back(std::move(name));
  }
  return names;
}

// The separator makes the borders count: without it "AB", "C" and "A", "BC" would hash alike. The
// cast to unsigned keeps a byte such as 90h from being sign-extended over the upper bits where
// char is signed.
uint64_t hashOf(const std::vector<std::string>& aliases) {
  uint64_t hash = 0xCBF29CE484222325ull;  // FNV-1a over every alias and a separator
  for (const std::string& alias : aliases) {
    for (char c : alias + '\n') hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
  }
  return hash;
}

// Two digits for each byte, so "A~1" becomes "417E31". This keeps bytes above 7Fh readable in the
// file and free of blanks, at which readGolden splits.
std::string hex(const std::string& bytes) {
  std::string text;
  char buffer[3];
  for (char c : bytes) {
    // The buffer holds two digits and the closing zero. Without the cast a negative char would
    // print as eight digits and be cut to "FF".
    std::snprintf(buffer, sizeof buffer, "%02X", static_cast<unsigned char>(c));
    text += buffer;
  }
  return text;
}

// The hash tells that some alias changed, the samples show which ones and how.
struct Golden {
  uint64_t hash = 0;
  std::map<size_t, std::string> samples;  // index -> alias in hexadecimal
};

Golden readGolden() {
  Golden golden;
  std::ifstream in(GoldenFile);
  // Takes up the label "hash" in front of the number. The stream must go back to decimal after the
  // hash, or index 61 would be read as 97. A file that cannot be opened leaves the samples empty,
  // which the test catches by their count.
  std::string word;
  in >> word >> std::hex >> golden.hash >> std::dec;
  size_t index = 0;
  std::string alias;
  while (in >> index >> alias) golden.samples[index] = alias;
  return golden;
}

// Must write the layout that readGolden reads: the label and the hash in hexadecimal, then lines
// of a decimal index and an alias in hexadecimal.
void writeGolden(const std::vector<std::string>& aliases) {
  std::ofstream out(GoldenFile);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%016llX", static_cast<unsigned long long>(hashOf(aliases)));
  out << "hash " << buffer << "\n";
  for (size_t i = 0; i < aliases.size(); i += SampleStep) out << i << ' ' << hex(aliases[i]) << "\n";
}

TEST(MakeShortNamesGolden, SameAliasesAsTheReference) {
  const std::vector<std::string> names = goldenNames();
  const std::vector<std::string> aliases = makeShortNames(names);
  ASSERT_EQ(aliases.size(), names.size());
  // Any value of the variable turns this on, even 0. The file is written before it is read, so
  // such a run compares the aliases with what it has just stored.
  if (std::getenv("DIRKA_WRITE_SHORT_NAMES_GOLDEN") != nullptr) writeGolden(aliases);
  const Golden golden = readGolden();
  // The division rounds up: (20000 + 60) / 61 = 328. Checked before the loop, as a missing file
  // would otherwise pass it with no samples at all.
  ASSERT_EQ(golden.samples.size(), (NameCount + SampleStep - 1) / SampleStep) << GoldenFile;
  for (const auto& [index, alias] : golden.samples) {
    SCOPED_TRACE(hex(names.at(index)));
    EXPECT_EQ(hex(aliases.at(index)), alias);
  }
  // Covers the aliases between the samples too, so it may fail while the samples above agree.
  EXPECT_EQ(hashOf(aliases), golden.hash);
}

TEST(MakeShortNamesGolden, ShuffledInputGivesEachNameTheSameAlias) {
  const std::vector<std::string> names = goldenNames();
  const std::vector<std::string> aliases = makeShortNames(names);
  std::vector<size_t> order(names.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  Random random(7);
  // Swaps each position, from the last down, with one at or before it. The file's own generator is
  // used because the result of std::shuffle differs between libraries.
  for (size_t i = order.size() - 1; i > 0; --i) std::swap(order[i], order[random.below(i + 1)]);
  std::vector<std::string> shuffled;
  for (size_t i : order) shuffled.push_back(names[i]);
  const std::vector<std::string> shuffledAliases = makeShortNames(shuffled);
  for (size_t i = 0; i < order.size(); ++i) {
    // Position i of the shuffled list holds names[order[i]], so its alias must be the one that
    // name had in the first order.
    if (shuffledAliases[i] != aliases[order[i]]) {
      ADD_FAILURE() << hex(names[order[i]]) << ": " << shuffledAliases[i] << " != " << aliases[order[i]];
      // One wrong number can shift a whole group of aliases, so the first difference is enough to
      // report.
      break;
    }
  }
}

}  // namespace
}  // namespace dirka
