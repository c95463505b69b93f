/*
 * Table-driven checks of three DOS directory-search rules: whether a name fits a wildcard spec,
 * whether an entry's attribute byte passes a search byte, and whether a spec lets everything
 * through. A row gives the inputs, the expected answer and a readable label that SCOPED_TRACE adds
 * to a failure. The functions are called with plain values, so no row depends on an earlier one.
 */
#include "platform/dos_match.h"

#include <gtest/gtest.h>

#include <string>

namespace dirka {
namespace {

struct NameMatchRow {
  const char* name;
  const char* spec;
  bool matches;
};

// The rows follow from comparing a blank-padded name field of 8 and an extension field of 3,
// position by position. "AC" against "A?C" fails because "?" takes the C and the spec's C then
// meets a blank, while "AC?" passes because its "?" meets that blank. The entries "." and ".."
// have rows of their own, since their dots are the name and do not open an extension.
TEST(DosNameMatches, FollowsTheEightThreeFieldRules) {
  const NameMatchRow rows[] = {
      {"README.TXT", "*.*", true},
      {"MAKEFILE", "*.*", true},
      {"FILE.BAK", "*.BAK", true},
      {"FILE.BAKX", "*.BAK", true},  // an over-long extension is cut to its field
      {"FILE.BA", "*.BAK", false},
      {"FILE", "*.BAK", false},
      {"DOC1.TXT", "DOC*.*", true},
      {"DOC", "DOC*.*", true},
      {"DO.TXT", "DOC*.*", false},
      {"ABX.CPP", "AB*.C*", true},
      {"AB.C", "AB*.C*", true},
      {"AB.H", "AB*.C*", false},
      {"ZZABCZZ.TXT", "*ABC*.TXT", true},  // characters after a star are ignored
      {"NOTHING.TXT", "*ABC*.TXT", true},
      {"NOTHING.DOC", "*ABC*.TXT", false},
      {"ABC", "A?C", true},
      {"AXC", "A?C", true},
      {"AC", "A?C", false},  // "?" stands for one position, it does not shrink the name
      {"AC", "AC?", true},   // "?" matches the filling blank
      {"A", "A???????.???", true},
      {"ACD", "AC?", true},
      {"ACDE", "AC?", false},
      {"MAKEFILE", "*.", true},
      {"README.TXT", "*.", false},
      {"MAKEFILE", "*", true},
      {"README.TXT", "*", false},  // no dot: the extension field is blank
      {"README.TXT", "readme.txt", true},
      {"README.TXT", "ReAd*.T?t", true},
      {"README.TXT", "README.TX", false},
      {"LONGNAME.TXT", "LONGNAMEX.TXT", true},   // the spec's name is cut to 8
      {"\x90T\x90.TXT", "\x82t\x82.txt", true},  // accented letters are case-blind too
      {"\x85.TXT", "A.TXT", false},
      {".", "*.*", true},
      {"..", "*.*", true},
      {".", "*.", true},
      {"..", "*", true},
      {".", "?", true},
      {"..", "??", true},
      {".", ".", true},
      {"..", "..", true},
      {".", "..", false},
      {"..", ".", false},
      {".", "*.TXT", false},
      {"..", "A*.*", false},
      {"A", "", false},
  };
  for (const NameMatchRow& row : rows) {
    SCOPED_TRACE(std::string(row.name) + " against " + row.spec);
    EXPECT_EQ(dosNameMatches(row.name, row.spec), row.matches);
  }
}

struct AttributeRow {
  const char* name;
  uint8_t attribute;
  uint8_t searchAttribute;
  bool eligible;
};

// Hidden (0x02), system (0x04) and directory (0x10) bits in the entry must all be present in the
// search byte too. For 0x06 searched with 0x02 the system bit 0x04 is left over, so the entry is
// refused. Bits 0x01, 0x20 and 0x80 do not count, and a volume label (0x08) is refused even when
// searched with 0xFF.
TEST(DosAttributeEligible, GuardsHiddenSystemAndDirectoryEntries) {
  const AttributeRow rows[] = {
      {"plain file, empty search", 0x00, 0x00, true},
      {"archive and read-only, empty search", 0x21, 0x00, true},
      {"plain mark, empty search", 0x80, 0x00, true},
      {"hidden without hidden search", 0x02, 0x00, false},
      {"hidden with hidden search", 0x02, 0x02, true},
      {"system without system search", 0x24, 0x02, false},
      {"system with system search", 0x24, 0x04, true},
      {"directory without directory search", 0x10, 0x07, false},
      {"directory with directory search", 0x10, 0x10, true},
      {"hidden directory, directory search only", 0x12, 0x10, false},
      {"hidden directory, both bits searched", 0x12, 0x12, true},
      {"hidden system file, hidden searched only", 0x06, 0x02, false},
      {"hidden system file, both searched", 0x26, 0x06, true},
      {"scan mask with everything", 0x37, 0xB7, true},
      {"scan mask without hidden", 0x02, 0xB5, false},
      {"scan mask without directories", 0x10, 0xA7, false},
      {"volume label, volume searched", 0x08, 0x08, false},
      {"volume label, every bit searched", 0x08, 0xFF, false},
  };
  for (const AttributeRow& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(dosAttributeEligible(row.attribute, row.searchAttribute), row.eligible);
  }
}

TEST(DosSpecMatchesAll, OnlySpecsWithEveryPositionOpen) {
  for (const std::string_view spec : {"*.*", "????????.???", "*.???", "????????.*"}) {
    EXPECT_TRUE(dosSpecMatchesAll(spec)) << spec;
  }
  for (const std::string_view spec : {"*", "*.", "*.?", "A*.*", "*.TXT", "???????.???"}) {
    EXPECT_FALSE(dosSpecMatchesAll(spec)) << spec;
  }
}

}  // namespace
}  // namespace dirka
