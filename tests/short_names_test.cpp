/*
 * Checks how the names of a host directory become 8.3 aliases. An alias depends on the other names
 * beside it, so the tests pass whole directories: small ones with their aliases written out, then
 * large, shuffled and odd ones. Where aliases are not written out, they are held to general rules:
 * well formed, distinct and independent of the order of the names. makeShortNames gives the
 * aliases of a directory at once, and its results then serve as the measure for shortNameIn, which
 * makes a single alias from the packed names.
 */
#include "platform/host/files/short_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"

namespace dirka {
namespace {

// A well-formed alias: 1 to 8 name characters, optionally a dot and 1 to 3 more; no blank, no
// control code, none of the characters DOS refuses in names.
bool isWellFormedAlias(std::string_view alias) {
  // Lower case letters are refused, so an alias that was not upper-cased fails. Bytes from 128 up
  // are accepted as characters of code page 437.
  const auto isNameCharacter = [](char c) {
    const auto code = static_cast<unsigned char>(c);
    return code >= 128 || (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9') ||
           std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
  };
  // Splits at the first dot. A second dot ends up in the extension and is refused there, as a dot
  // is no name character. Without a dot, substr takes the whole alias as the name.
  const size_t dot = alias.find('.');
  const std::string_view name = alias.substr(0, dot);
  const std::string_view extension = dot == std::string_view::npos ? "" : alias.substr(dot + 1);
  if (name.empty() || name.size() > 8 || extension.size() > 3) return false;
  // A dot with nothing after it, as in "ABC.", is not well formed.
  if (dot != std::string_view::npos && extension.empty()) return false;
  return std::all_of(name.begin(), name.end(), isNameCharacter) &&
         std::all_of(extension.begin(), extension.end(), isNameCharacter);
}

// The two lists run in parallel: an alias stands at the index of its host name. The names of one
// row form one directory.
struct ShortNameRow {
  const char* name;
  std::vector<std::string> hostNames;
  std::vector<std::string> aliases;
};

// A name that is not plain gets a tail even when nothing clashes, as ".txt" does with "TXT~1". The
// tail counts towards the eight characters, so "longfilename" keeps six before "~1". Numbers
// follow the byte order of the host names: " ", "  .  ", ". ." and "..." get 1 to 4 however they
// are listed, and "ReadMe.txt" comes before "readme.txt" because R sorts before r.
TEST(MakeShortNames, AliasesOfOneDirectory) {
  const ShortNameRow rows[] = {
      {"valid 8.3 name stays", {"README.TXT"}, {"README.TXT"}},
      {"lower case is upper-cased", {"readme.txt"}, {"README.TXT"}},
      {"name without extension", {"Makefile"}, {"MAKEFILE"}},
      {"allowed punctuation stays", {"{x}-@'!.$$$"}, {"{X}-@'!.$$$"}},
      {"blanks dropped, long parts cut", {"long file name.text"}, {"LONGFI~1.TEX"}},
      {"dotfile loses its dot", {".bashrc"}, {"BASHRC~1"}},
      {"long dotfile", {".profile"}, {"PROFIL~1"}},
      {"dotfile that would fit", {".txt"}, {"TXT~1"}},
      {"extension after the last dot", {"name.tar.gz"}, {"NAMETA~1.GZ"}},
      {"trailing dot is not an extension", {"abc."}, {"ABC~1"}},
      {"forbidden characters become underscores", {"a+b,c.t[t"}, {"A_B_C~1.T_T"}},
      {"nine characters", {"ninechars"}, {"NINECH~1"}},
      {"four-letter extension", {"a.html"}, {"A~1.HTM"}},
      {"control characters",
       {"a\x01"
        "b\tc.txt"},
       {"A_B_C~1.TXT"}},
      {"escape sequence", {"\x1b[31mred"}, {"__31MR~1"}},
      {"delete character", {"x\x7f"}, {"X_~1"}},
      {"accented letter in code page 437", {"\xC3\xA9.txt"}, {"\x90.TXT"}},
      {"accented capital", {"caf\xC3\x89"}, {"CAF\x90"}},
      {"character outside code page 437", {"\xE2\x82\xACuro.txt"}, {"_URO~1.TXT"}},
      {"graphic of a control code", {"\xE2\x98\xBA.txt"}, {"_~1.TXT"}},
      {"combining accent", {"e\xCC\x81.txt"}, {"E_~1.TXT"}},
      {"Latin-1 byte, not UTF-8", {"caf\xE9.txt"}, {"CAF_~1.TXT"}},
      {"truncated sequence", {"bad\xC3(.txt"}, {"BAD_(~1.TXT"}},
      {"overlong encoding of a slash", {"\xC0\xAF.txt"}, {"__~1.TXT"}},
      {"encoded surrogate", {"\xED\xA0\x80"}, {"___~1"}},
      {"collisions numbered in byte order",
       {"longfilename3.txt", "longfilename1.txt", "longfilename2.txt"},
       {"LONGFI~3.TXT", "LONGFI~1.TXT", "LONGFI~2.TXT"}},
      {"a plain name holds its tail", {"longfilename.txt", "longfi~1.txt"}, {"LONGFI~2.TXT", "LONGFI~1.TXT"}},
      {"tails do not meet across extensions",
       {"longfilename.txt", "longfilename.doc"},
       {"LONGFI~1.TXT", "LONGFI~1.DOC"}},
      {"names differing in case",
       {"readme.txt", "ReadMe.txt", "README.TXT"},
       {"README~2.TXT", "README~1.TXT", "README.TXT"}},
      {"accented names differing in case", {"\xC3\xA9.txt", "\xC3\x89.TXT"}, {"\x90~1.TXT", "\x90.TXT"}},
      {"substituted name beside a real underscore", {"a+b", "A_B"}, {"A_B~1", "A_B"}},
      {"only dots and blanks", {"...", " ", ". .", "  .  "}, {"_~4", "_~1", "_~3", "_~2"}},
  };
  for (const ShortNameRow& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(makeShortNames(row.hostNames), row.aliases);
  }
}

// Every character of one or two UTF-8 bytes enters an alias as code page 437 says, upper-cased,
// or stops the name from being plain; so do broken and overlong sequences.
TEST(IsPlainShortName, EveryOneAndTwoByteCharacter) {
  // Covers one and two bytes, which is enough below 800h. U+00E9 gives C3h from its upper bits and
  // A9h from its lower six.
  const auto utf8 = [](char32_t c) {
    std::string bytes;
    if (c < 0x80) {
      bytes += static_cast<char>(c);
    } else {
      bytes += static_cast<char>(0xC0 | (c >> 6));
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    }
    return bytes;
  };
  // Starts at 1 to leave out the zero character and stops where UTF-8 needs a third byte.
  for (char32_t c = 1; c < 0x800; ++c) {
    const int code = unicodeToCp437(c);
    // A negative code means that code page 437 lacks the character. The 0 put in its place is not
    // compared with anything, because kept is then false.
    const auto upper = static_cast<char>(code < 0 ? 0 : cp437ToUpper(static_cast<uint8_t>(code)));
    const std::string expected = std::string("X") + upper + ".T";
    // The format rule decides what must be refused: a dot gives "X..T", whose extension would hold
    // a dot, and a blank is no name character, so neither name is plain.
    const bool kept = code >= 0 && isWellFormedAlias(expected);
    ShortName alias;
    const bool plain = isPlainShortName("x" + utf8(c) + ".t", alias);
    EXPECT_EQ(plain, kept) << "U+" << std::hex << static_cast<uint32_t>(c);
    // The alias is compared when both sides call the name plain. A disagreement has been reported
    // just above.
    if (plain && kept) {
      EXPECT_EQ(alias.view(), expected) << "U+" << std::hex << static_cast<uint32_t>(c);
    }
  }
  // Lead bytes without a proper second byte, overlong forms and stray bytes. The last one has a
  // valid letter after the broken byte, which must not save the name.
  for (const char* broken :
       {"x\xC3", "x\xC3\x41", "x\xC0\x80", "x\xC1\xBF", "x\xE9", "x\x80", "x\xC3\xC3\xA9"}) {
    ShortName alias;
    EXPECT_FALSE(isPlainShortName(broken, alias)) << broken;
  }
}

// 251 letters and ".txt" make 255 bytes. A name of dots alone leaves no character to build on, so
// there the form of the alias is checked and not its text.
TEST(MakeShortNames, LongestHostNameGetsAShortAlias) {
  const std::string name = std::string(251, 'x') + ".txt";
  EXPECT_EQ(makeShortNames({name}), std::vector<std::string>{"XXXXXX~1.TXT"});
  const std::string allDots(255, '.');
  const std::vector<std::string> alias = makeShortNames({allDots});
  EXPECT_TRUE(isWellFormedAlias(alias.at(0))) << alias.at(0);
}

// The numbers are padded to five digits, so byte order equals number order and name i is the one
// to get tail i + 1. This holds up to a count of 100000; beyond it six-digit numbers would sort
// among the shorter ones.
std::vector<std::string> numberedNames(int count) {
  std::vector<std::string> names;
  char buffer[32];
  for (int i = 0; i < count; ++i) {
    std::snprintf(buffer, sizeof buffer, "longfilename%05d.txt", i);
    names.push_back(buffer);
  }
  return names;
}

// Each further digit in the tail takes one character from the base: tail 9 leaves "LONGFI", tail
// 10 "LONGF", tail 100 "LONG". Tail 100000 needs seven characters with its "~" and leaves just
// "L".
TEST(MakeShortNames, HundredThousandNamesShareOneBasis) {
  const std::vector<std::string> aliases = makeShortNames(numberedNames(100000));
  EXPECT_EQ(aliases[0], "LONGFI~1.TXT");
  EXPECT_EQ(aliases[8], "LONGFI~9.TXT");
  EXPECT_EQ(aliases[9], "LONGF~10.TXT");
  EXPECT_EQ(aliases[98], "LONGF~99.TXT");
  EXPECT_EQ(aliases[99], "LONG~100.TXT");
  EXPECT_EQ(aliases[99999], "L~100000.TXT");
  EXPECT_EQ(std::set<std::string>(aliases.begin(), aliases.end()).size(), aliases.size());
  EXPECT_TRUE(std::all_of(aliases.begin(), aliases.end(), isWellFormedAlias));
}

TEST(MakeShortNames, HostOrderDoesNotChangeAnyAlias) {
  std::vector<std::string> names = numberedNames(2000);
  // "LONGFI~5.TXT" is a plain name that occupies one of the tails the numbered names would use.
  // The others add case twins, one of them within the numbered group.
  names.insert(names.end(), {"LONGFI~5.TXT", "LongFileName00007.TXT", "README.TXT", "readme.txt"});
  const std::vector<std::string> aliases = makeShortNames(names);

  std::vector<size_t> order(names.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Libraries may shuffle differently, but the test holds for any order, since the expected
  // aliases are moved along with their names.
  std::shuffle(order.begin(), order.end(), std::mt19937(12345));
  std::vector<std::string> shuffled;
  std::vector<std::string> expected;
  for (size_t i : order) {
    shuffled.push_back(names[i]);
    expected.push_back(aliases[i]);
  }
  EXPECT_EQ(makeShortNames(shuffled), expected);
}

TEST(MakeShortNames, OddNamesGiveDistinctWellFormedAliases) {
  std::vector<std::string> names = {"a",    "A",    ".a",       "..a", "a.", "a..", " a",  "a ",
                                    "\x01", "\xff", "\xff\xfe", "~",   "~1", "_~1", "a~1", "A~1"};
  // Many of these first bytes turn into an underscore, so their names meet on "_NAME.E" and have
  // to be told apart by tails. A slash cannot stand in a host name.
  for (int c = 1; c < 256; ++c) {
    if (c != '.' && c != '/') names.push_back(std::string(1, static_cast<char>(c)) + "name.e");
  }
  const std::vector<std::string> aliases = makeShortNames(names);
  // Stops the test here if the lengths differ, as the loop below indexes both lists alike.
  ASSERT_EQ(aliases.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_TRUE(isWellFormedAlias(aliases[i])) << aliases[i];
  }
  // A set drops duplicates, so equal sizes mean that no two names share an alias.
  EXPECT_EQ(std::set<std::string>(aliases.begin(), aliases.end()).size(), aliases.size());
}

// The alias of one name made from the names that can change it equals its alias among all: names
// whose tails reach two, three and four digits, bases sharing fewer and fewer characters, case
// twins, plain names holding a "~", names with blanks, dots and letters outside ASCII.
TEST(ShortNameIn, EqualsTheAliasAmongAllNames) {
  std::vector<std::string> names;
  char buffer[48];
  // These 130 names agree on their first eight characters once the blank is dropped, which takes
  // their tails to three digits.
  for (int i = 0; i < 130; ++i) {
    std::snprintf(buffer, sizeof buffer, "abcdefgh %03d.txt", i);
    names.push_back(buffer);
    // Adds smaller groups whose bases agree with the large one on five and on four characters.
    // With a two-digit tail "ABCDEFGH" and "ABCDEXLONG" both shrink to "ABCDE", so the groups can
    // affect each other's numbers.
    if (i < 15) {
      std::snprintf(buffer, sizeof buffer, "ABCDEX long %d.txt", i);
      names.push_back(buffer);
      std::snprintf(buffer, sizeof buffer, "abcd%d long.TXT", i);
      names.push_back(buffer);
    }
  }
  // More than 999 names on one base, so the last of them need four digits and keep just "QUA".
  for (int i = 0; i < 1100; ++i) {
    std::snprintf(buffer, sizeof buffer, "Quarterly report %04d.pdf", i);
    names.push_back(buffer);
  }
  // The loop below visits the last 21 names one by one, so its 21 must follow the length of this
  // list. The 1260 names before it are a multiple of seven, so the steps of seven land exactly on
  // the first entry here.
  names.insert(names.end(), {"ABCDEF~3.TXT",
                             "ABCDE~12.TXT",
                             "ABCD~101.TXT",
                             "readme.txt",
                             "README.TXT",
                             "ReadMe.txt",
                             "abc",
                             "ABC",
                             ".abcdefgh.txt",
                             " abcdefgh.txt",
                             "..txt",
                             "_abc.txt",
                             "\xc3\xa9t\xc3\xa9 plan.txt",
                             "\xc3\x89T\xc3\x89.TXT",
                             "\xc3\xa9t\xc3\xa9.txt",
                             "+abcdefg.txt",
                             "QUARTE~5.PDF",
                             "quarterly.pdf",
                             "work",
                             "WORK",
                             "Work Files"});
  const std::vector<std::string> aliases = makeShortNames(names);
  // Filled in the order of names, so an index means the same name in both.
  PackedNames packed;
  for (const std::string& name : names) packed.add(name);
  // Every name would take long under the sanitizers; every seventh and the odd ones at the end.
  for (size_t i = 0; i < names.size(); i += i + 21 < names.size() ? 7 : 1) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(shortNameIn(packed, i).view(), aliases[i]);
  }
}

// A name that is no 8.3 name (a control character in it) but whose converted text looks like the
// tail it gets among the names sharing its whole basis: the tail is still made among the names
// sharing the shorter prefix it came out with ("ABCD_" here, which the "ABCD_Z" names share).
TEST(ShortNameIn, ANameSpelledLikeItsTailIsNumberedAmongTheWiderFamily) {
  std::vector<std::string> names;
  char buffer[32];
  // The control character becomes an underscore, so these eleven names convert to "ABCD_~00" up to
  // "ABCD_~10": they look like finished aliases without being plain names.
  for (int i = 0; i <= 10; ++i) {
    std::snprintf(buffer, sizeof buffer, "ABCD\x01~%02d", i);
    names.push_back(buffer);
  }
  // Ten names that part from the others at the sixth character and share just "ABCD_" with them.
  // They matter once a two-digit tail has cut the base to five characters.
  for (int i = 0; i < 10; ++i) {
    std::snprintf(buffer, sizeof buffer, "ABCD\x01Z%d", i);
    names.push_back(buffer);
  }
  names.push_back("ABCD\x01~12");
  const std::vector<std::string> aliases = makeShortNames(names);
  // Pins the alias itself first, so that the comparison at the end cannot pass with both functions
  // giving the same wrong number.
  ASSERT_EQ(aliases.back(), "ABCD_~13");
  PackedNames packed;
  for (const std::string& name : names) packed.add(name);
  EXPECT_EQ(shortNameIn(packed, names.size() - 1).view(), aliases.back());
}

}  // namespace
}  // namespace dirka
