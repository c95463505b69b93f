// The bytes of the alias cache file: entries come back as they went in, and any other bytes (cut
// short, changed, of other rules, too many entries, a bad name or alias) read as no entries.

#include "platform/host/files/alias_cache_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dirka {
namespace {

// Entries decode only under the value they were encoded with, which a later test shows by passing
// Rules + 1.
constexpr uint64_t Rules = 0x1234'5678'9ABC'DEF0ull;

// Builds an entry from fixed directory values, so that cases differ only in name, alias and change
// time. The two times in the directory part differ by 5, and readAt lies 2'000'000'000 after the
// change.
CachedAlias entry(std::string name, std::string alias, int64_t changed = 1'700'000'000'123'456'789) {
  return {{0x803, 131'074, changed, changed - 5}, changed + 2'000'000'000, std::move(name), std::move(alias)};
}

// The size check must come first: on a mismatch ASSERT_EQ leaves this helper, so the loop never
// indexes past the shorter list. It ends only the helper, not the test that called it.
void expectSame(const std::vector<CachedAlias>& got, const std::vector<CachedAlias>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].directory, expected[i].directory);
    EXPECT_EQ(got[i].readAt, expected[i].readAt);
    EXPECT_EQ(got[i].name, expected[i].name);
    EXPECT_EQ(got[i].alias, expected[i].alias);
  }
}

// Each entry here must be well formed, because a single bad one makes the whole file decode to
// nothing. The third has a negative change time, and its readAt is negative too: -3'000'000'000 +
// 2'000'000'000 = -1'000'000'000. The fourth has the longest name allowed, 255 bytes.
const std::vector<CachedAlias> Sample = {
    entry("Project Files 2024", "PROJEC~1"),
    entry("line\nbreak \xFF\x01 bytes", "LINEBR~1"),
    entry("r\xC3\xA9sum\xC3\xA9 2024.pdf", "R\x82SUM\x82~1.PDF", -3'000'000'000),
    entry(std::string(255, 'n'), "NNNNNN~1"),
    entry("AUTOEXEC.BAT", "AUTOEXEC.BAT"),
};

TEST(AliasCacheFile, EntriesComeBackAsTheyWentIn) {
  expectSame(decodeCachedAliases(encodeCachedAliases(Sample, Rules), Rules), Sample);
  expectSame(decodeCachedAliases(encodeCachedAliases({}, Rules), Rules), {});
  // The largest file possible: the full number of entries, each with a 255-byte name and a
  // 12-character alias, eight before the dot and three after. Its size must equal
  // largestAliasCacheFile() exactly, so a change to the layout has to change that function as
  // well.
  const std::vector<CachedAlias> full(MostCachedAliases, entry(std::string(255, 'x'), "XXXXXXXX.XXX"));
  const std::string bytes = encodeCachedAliases(full, Rules);
  EXPECT_EQ(bytes.size(), largestAliasCacheFile());
  expectSame(decodeCachedAliases(bytes, Rules), full);
}

TEST(AliasCacheFile, AFileCutShortOrChangedAnywhereHasNoEntries) {
  const std::string bytes = encodeCachedAliases(Sample, Rules);
  // Tries each shorter length, from the empty file to one byte missing.
  for (size_t size = 0; size < bytes.size(); ++size) {
    EXPECT_TRUE(decodeCachedAliases(bytes.substr(0, size), Rules).empty()) << "cut to " << size;
  }
  for (size_t at = 0; at < bytes.size(); ++at) {
    for (int bit = 0; bit < 8; ++bit) {
      std::string changed = bytes;
      // Flips one bit at a time, so a change in any single bit of the file has to be noticed.
      changed[at] = static_cast<char>(changed[at] ^ (1 << bit));
      EXPECT_TRUE(decodeCachedAliases(changed, Rules).empty()) << "byte " << at << " bit " << bit;
    }
  }
  // One extra byte at the end is refused too, even a zero.
  EXPECT_TRUE(decodeCachedAliases(bytes + '\0', Rules).empty());
}

TEST(AliasCacheFile, AFileOfOtherRulesOrOfTooManyEntriesHasNoEntries) {
  EXPECT_TRUE(decodeCachedAliases(encodeCachedAliases(Sample, Rules), Rules + 1).empty());
  // The entries themselves are well formed, so only their number, one over the limit, can empty
  // the result.
  const std::vector<CachedAlias> tooMany(MostCachedAliases + 1, entry("name", "NAME"));
  EXPECT_TRUE(decodeCachedAliases(encodeCachedAliases(tooMany, Rules), Rules).empty());
}

TEST(AliasCacheFile, OnlyHostNamesWithWellFormedAliasesAreEntries) {
  struct Case {
    const char* why;
    // A std::string can hold a NUL inside the name; the case for it passes the length 3 so that
    // the text does not end at "a".
    std::string name;
    std::string alias;
    bool wellFormed;
  };
  const Case cases[] = {
      {"a tail and an extension", "long name.html", "LONGNA~1.HTM", true},
      {"code page bytes", "\xC3\xBC", "\x9A", true},
      {"an empty name", "", "X", false},
      {"a dot", ".", "X", false},
      {"two dots", "..", "X", false},
      {"a slash in the name", "a/b", "AB", false},
      {"a NUL in the name", std::string("a\0b", 3), "AB", false},
      {"a name past 255 bytes", std::string(256, 'n'), "NNNNNN~1", false},
      {"no alias", "name", "", false},
      {"a lower-case alias", "name", "name", false},
      {"a blank in the alias", "a b", "A B", false},
      {"a control code in the alias", "a", "\x1B", false},
      {"nine characters before the dot", "n", "NNNNNNNNN", false},
      {"four after it", "n", "N.HTML", false},
      {"a dot and nothing after it", "n", "N.", false},
      {"nothing before the dot", "n", ".TXT", false},
      {"two dots", "n", "A.B.C", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const CachedAlias one = entry(c.name, c.alias);
    EXPECT_EQ(isWellFormed(one), c.wellFormed);
    std::vector<CachedAlias> entries = Sample;
    // The entry goes between good ones: a bad one must empty the whole result, not just drop out
    // of it, and a good one must keep its place.
    entries.insert(entries.begin() + 2, one);
    expectSame(decodeCachedAliases(encodeCachedAliases(entries, Rules), Rules),
               c.wellFormed ? entries : std::vector<CachedAlias>{});
  }
}

}  // namespace
}  // namespace dirka
