// The per-user settings file's text: what each line sets, what is refused and why, and that what
// the menus save reads back as it was.

#include "core/settings_file.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace dirka {
namespace {

using Bytes = std::vector<uint8_t>;

// The built-in settings, which the tests use as the base a file is read over. bit_cast compiles
// only while the byte array and the record have the same size.
SettingsRecord fresh() { return std::bit_cast<SettingsRecord>(DefaultSettingsBytes); }

Bytes bytesOf(const SettingsRecord& block) {
  const auto* first = reinterpret_cast<const uint8_t*>(&block);
  return Bytes(first, first + SettingsBlockSize);
}

Bytes freshBytes() { return bytesOf(fresh()); }

// Reads a two-byte field in the machine's own byte order. Copying avoids a misaligned read; the
// offset must leave two bytes inside the vector.
int16_t word(const Bytes& bytes, size_t offset) {
  int16_t value = 0;
  std::memcpy(&value, &bytes[offset], sizeof value);
  return value;
}

// The text mixes the accepted forms: leading blanks and tabs, no blanks around the equals sign, a
// comment after a value, a CR LF line end, names and yes/no in another case, and a last line
// without a line end.
TEST(SettingsFileTest, EachGoodLineSetsItsFieldAndTheRestKeepTheBase) {
  const ParsedSettings parsed = parseSettingsFile(
      "# mine\n"
      "sortKey = 2\n"
      "  forwardOrder=no   # descending\n"
      "\tdisplayFormat =\t1\r\n"
      "\n"
      "WASTETHRESHOLD = 75\n"
      "directoryColourOffset = 0\n"
      "upperCaseNames = Yes",
      fresh());
  EXPECT_TRUE(parsed.problems.empty());
  // Only the byte at each offset is changed. For a word such as the sort key this is enough where
  // the low byte comes first, as the values are below 256 and the high byte is already zero.
  // Comparing the whole block also shows that no other field moved.
  Bytes expected = freshBytes();
  expected[SettingsOffset::SortKey] = 2;
  expected[SettingsOffset::ForwardOrder] = 0;
  expected[SettingsOffset::DisplayFormat] = 1;
  expected[SettingsOffset::WasteThreshold] = 75;
  expected[SettingsOffset::DirectoryColourOffset] = 0;
  expected[SettingsOffset::UpperCaseNames] = 1;
  EXPECT_EQ(bytesOf(parsed.block), expected);

  std::vector<std::string> fromFile;
  // This walks the fields in block order, so displayFormat comes before forwardOrder here although
  // the file sets them the other way round.
  for (size_t i = 0; i < SettingsFieldCount; ++i) {
    if (parsed.fromFile[i]) fromFile.emplace_back(settingsFields()[i].name);
  }
  EXPECT_EQ(fromFile, (std::vector<std::string>{"sortKey", "displayFormat", "forwardOrder", "upperCaseNames",
                                                "directoryColourOffset", "wasteThreshold"}));
}

// The line that set a field is kept, so that a value that fails every run can be found in the file.
TEST(SettingsFileTest, EachFieldKeepsTheLineThatSetIt) {
  const ParsedSettings parsed = parseSettingsFile(
      "# mine\n\nsortKey = 0\nforwardOrder = maybe\nsortKey = 3\r\n  wasteThreshold=9 # x\n", fresh());
  std::vector<std::pair<std::string, int>> lines;
  for (size_t i = 0; i < SettingsFieldCount; ++i) {
    if (parsed.lines[i] != 0) lines.emplace_back(settingsFields()[i].name, parsed.lines[i]);
  }
  EXPECT_EQ(lines, (std::vector<std::pair<std::string, int>>{{"sortKey", 3}, {"wasteThreshold", 6}}));
}

TEST(SettingsFileTest, FieldsAreTheBlockInItsOrder) {
  const char* const names[] = {"sortKey",         "displayFormat",      "snowCheck",
                               "pauseEachScreen", "showNotice",         "clearScreenFirst",
                               "forwardOrder",    "showSortType",       "summaryColourOffset",
                               "upperCaseNames",  "initialCapital",     "upperCaseExtensions",
                               "includeHidden",   "includeDirectories", "directoryColourOffset",
                               "wasteThreshold",  "freeThreshold",      "alarmSound",
                               "dividerLines"};
  size_t previous = 0;
  for (size_t i = 0; i < SettingsFieldCount; ++i) {
    EXPECT_EQ(settingsFields()[i].name, names[i]);
    // The first field has nothing before it to compare with, and may itself start at offset 0.
    // From the second on, offsets must rise strictly, so no two fields share one.
    if (i > 0) {
      EXPECT_GT(settingsFields()[i].offset, previous);
    }
    previous = settingsFields()[i].offset;
  }
}

TEST(SettingsFileTest, BadLinesAreToldAndKeepTheBaseValue) {
  struct Case {
    const char* line;
    const char* problem;
  };
  // A number out of range is told as such without quotes, even one too long for any integer type,
  // while text that is no number is quoted. Values longer than 32 characters are cut there and
  // given three dots: the 39-digit number is shortened, the 20-digit one is shown whole. The
  // limits differ by field, so 8 is refused for summaryColourOffset but it is the highest value
  // for directoryColourOffset.
  const Case cases[] = {
      {"colour = 3", "unknown setting \"colour\"; line ignored"},
      {"sortKey 2", "no \"=\" in \"sortKey 2\"; line ignored"},
      {"sortKey = 8", "sortKey must be from 0 to 7, not 8; line ignored"},
      {"sortKey = -1", "sortKey must be from 0 to 7, not -1; line ignored"},
      {"displayFormat = 0", "displayFormat must be from 1 to 6, not 0; line ignored"},
      {"displayFormat = 10", "displayFormat must be from 1 to 6, not 10; line ignored"},
      {"directoryColourOffset = 9", "directoryColourOffset must be from 0 to 8, not 9; line ignored"},
      {"summaryColourOffset = 8", "summaryColourOffset must be from 0 to 7, not 8; line ignored"},
      {"wasteThreshold = 100", "wasteThreshold must be from 0 to 99, not 100; line ignored"},
      {"freeThreshold = 99999999999999999999",
       "freeThreshold must be from 0 to 99, not 99999999999999999999; line ignored"},
      {"freeThreshold = 123456789012345678901234567890123456789",
       "freeThreshold must be from 0 to 99, not 12345678901234567890123456789012...; line ignored"},
      {"sortKey = abcdefghijklmnopqrstuvwxyzabcdefghijklmnop",
       "sortKey must be a number from 0 to 7, not \"abcdefghijklmnopqrstuvwxyzabcdef...\"; line ignored"},
      {"sortKey = two", "sortKey must be a number from 0 to 7, not \"two\"; line ignored"},
      {"sortKey = 0x2", "sortKey must be a number from 0 to 7, not \"0x2\"; line ignored"},
      {"sortKey = 2 3", "sortKey must be a number from 0 to 7, not \"2 3\"; line ignored"},
      {"sortKey =", "no value for sortKey; line ignored"},
      {"= 2", "unknown setting \"\"; line ignored"},
      {"forwardOrder = 1", "forwardOrder must be yes or no, not \"1\"; line ignored"},
      {"forwardOrder = true", "forwardOrder must be yes or no, not \"true\"; line ignored"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const ParsedSettings parsed = parseSettingsFile(std::string("# first\n") + c.line + "\n", fresh());
    ASSERT_EQ(parsed.problems.size(), 1u);
    EXPECT_EQ(parsed.problems[0].line, 2);
    EXPECT_EQ(parsed.problems[0].what, c.problem);
    EXPECT_EQ(bytesOf(parsed.block), freshBytes());
    for (bool set : parsed.fromFile) EXPECT_FALSE(set);
  }
}

TEST(SettingsFileTest, AFieldSetTwiceKeepsTheFirstLine) {
  const ParsedSettings parsed = parseSettingsFile("sortKey = 2\nsortKey = 3\n", fresh());
  ASSERT_EQ(parsed.problems.size(), 1u);
  EXPECT_EQ(parsed.problems[0].line, 2);
  EXPECT_EQ(parsed.problems[0].what, "sortKey is already set on line 1; line ignored");
  EXPECT_EQ(word(bytesOf(parsed.block), SettingsOffset::SortKey), 2);
}

TEST(SettingsFileTest, AGoodLineAfterBadOnesStillCounts) {
  const ParsedSettings parsed = parseSettingsFile("bogus\nsortKey = 9\nfreeThreshold = 20\n", fresh());
  ASSERT_EQ(parsed.problems.size(), 2u);
  EXPECT_EQ(parsed.problems[0].line, 1);
  EXPECT_EQ(parsed.problems[1].line, 2);
  EXPECT_EQ(word(bytesOf(parsed.block), SettingsOffset::FreeThreshold), 20);
  // The refused 9 leaves the base value 4 in place; a bad line neither clears its field nor stops
  // the lines after it.
  EXPECT_EQ(word(bytesOf(parsed.block), SettingsOffset::SortKey), 4);
}

TEST(SettingsFileTest, ABinaryOrHugeFileIsIgnoredWhole) {
  struct Case {
    std::string text;
    int line;
    std::string problem;
  };
  const Case cases[] = {
      {std::string("sortKey = 2\n\x7f"
                   "ELF\x02\x01"),
       2, "binary data (byte 0x7f), not a settings file; ignored"},
      {std::string("sortKey = 2\nfree\0Threshold = 3\n", 30), 2,
       "binary data (byte 0x00), not a settings file; ignored"},
      {"sortKey = 2\n" + std::string(SettingsFileLimit, '#'), 0,
       "larger than 65536 bytes, not a settings file; ignored"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    const ParsedSettings parsed = parseSettingsFile(c.text, fresh());
    ASSERT_EQ(parsed.problems.size(), 1u);
    EXPECT_EQ(parsed.problems[0].line, c.line);
    EXPECT_EQ(parsed.problems[0].what, c.problem);
    EXPECT_EQ(bytesOf(parsed.block), freshBytes());
  }
}

TEST(SettingsFileTest, UnicodeCommentsAndAByteOrderMarkAreText) {
  // The mark at the start has to be skipped, or it would become part of the first name and make
  // sortKey unknown. Bytes of 0x80 and above, as in the dash, do not count as binary data.
  const ParsedSettings parsed =
      parseSettingsFile("\xEF\xBB\xBFsortKey = 3  # nach Datum sortiert \xE2\x80\x94 ok\n", fresh());
  EXPECT_TRUE(parsed.problems.empty());
  EXPECT_EQ(word(bytesOf(parsed.block), SettingsOffset::SortKey), 3);
}

TEST(SettingsFileTest, TheSavedFileNamesItsProgramFirstAndReadsBackWhole) {
  Bytes changed = freshBytes();
  changed[SettingsOffset::SortKey] = 0;  // the setup menu accepts 0
  changed[SettingsOffset::DisplayFormat] = 6;
  changed[SettingsOffset::SnowCheck] = 1;
  changed[SettingsOffset::ForwardOrder] = 0;
  changed[SettingsOffset::WasteThreshold] = 99;
  changed[SettingsOffset::FreeThreshold] = 0;
  changed[SettingsOffset::DirectoryColourOffset] = 0;
  SettingsRecord block{};
  std::memcpy(&block, changed.data(), SettingsBlockSize);

  const std::string text = formatSettingsFile(block, "dirka-across");
  EXPECT_EQ(text.substr(0, text.find('\n')),
            "# Settings of dirka-across, saved by its setup menus (/K and /X).");
  // The newline in front ties the match to the start of a line, and the blank after the value
  // makes sure the value ends there.
  EXPECT_NE(text.find("\nsortKey = 0 "), std::string::npos);
  EXPECT_NE(text.find("\nforwardOrder = no "), std::string::npos);
  EXPECT_NE(text.find("\nsnowCheck = yes "), std::string::npos);
  EXPECT_NE(text.find("\nwasteThreshold = 99 "), std::string::npos);

  // Read over a base that differs in every field: every field comes back from the file.
  SettingsRecord other{};
  std::memset(&other, 0x05, sizeof other);
  const ParsedSettings parsed = parseSettingsFile(text, other);
  EXPECT_TRUE(parsed.problems.empty());
  // The whole block is compared, so a byte that no field covers would still hold 0x05 from the
  // base and fail here.
  EXPECT_EQ(bytesOf(parsed.block), changed);
  for (bool set : parsed.fromFile) EXPECT_TRUE(set);
}

// The block the saves below write: sort by size, descending, the rest as built in.
SettingsRecord savedBlock() {
  Bytes bytes = freshBytes();
  bytes[SettingsOffset::SortKey] = 2;
  bytes[SettingsOffset::ForwardOrder] = 0;
  SettingsRecord block{};
  std::memcpy(&block, bytes.data(), SettingsBlockSize);
  return block;
}

// The names of the fields on the lines of `text`, in order.
std::vector<std::string> fieldNamesIn(std::string_view text) {
  std::vector<std::string> names;
  while (!text.empty()) {
    // Without a further newline, end is npos: substr then takes all that is left, and
    // remove_prefix below empties the text, which ends the loop. Otherwise the newline is removed
    // with its line.
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    const size_t equals = line.find(" = ");
    // The test for npos comes first, so line[0] is not read on an empty line. Comment lines are
    // skipped even if they contain an equals sign.
    if (equals != std::string_view::npos && line[0] != '#') names.emplace_back(line.substr(0, equals));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return names;
}

// A save changes the values of the fields on the lines they are read from and nothing else of the
// user's file; the fields it does not name follow, in the block's order.
TEST(SettingsFileTest, ASaveKeepsTheUsersLinesAndChangesOnlyTheValues) {
  struct Case {
    const char* name;
    std::string old;
    std::string kept;  // what the save makes of the old text, before the appended fields
  };
  // The saved block has sortKey 2 and forwardOrder no. The line to change is the one a reader
  // would take the value from: the first good one, or, if all are bad, the first that names the
  // field. Only the value is replaced, so tabs, comments and the case of the name survive. A value
  // that already reads as the saved one, such as 02 for 2, is not rewritten. A last line without
  // an end gets one, so that the appended fields start on a line of their own.
  const Case cases[] = {
      {"comments, blank lines and unknown lines",
       "# my settings\n\nsortKey = 5   # by date, for now\ncolour = red\nforwardOrder=yes\n",
       "# my settings\n\nsortKey = 2   # by date, for now\ncolour = red\nforwardOrder=no\n"},
      {"CR LF line ends, kept and used for the new lines", "sortKey = 5\r\nforwardOrder = yes # up\r\n",
       "sortKey = 2\r\nforwardOrder = no # up\r\n"},
      {"a field set twice: the line that is read changes", "sortKey = 5\nsortKey = 7\n",
       "sortKey = 2\nsortKey = 7\n"},
      {"a bad value before a good one", "sortKey = banana\nsortKey = 5\n", "sortKey = banana\nsortKey = 2\n"},
      {"only bad values: the first takes the value", "sortKey = banana\nsortKey =\n",
       "sortKey = 2\nsortKey =\n"},
      {"an empty value", "sortKey =   # none yet\n", "sortKey = 2   # none yet\n"},
      {"a value already saved keeps its spelling", "sortKey = 02\nforwardOrder = NO\n",
       "sortKey = 02\nforwardOrder = NO\n"},
      {"lines that are not settings", "no equals here\n= 3\nSORTKEY\t=\t5\n",
       "no equals here\n= 3\nSORTKEY\t=\t2\n"},
      {"no line end at the end", "sortKey = 5", "sortKey = 2\n"},
      {"a byte order mark", "\xEF\xBB\xBFsortKey = 5\n", "\xEF\xBB\xBFsortKey = 2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string saved = updatedSettingsFile(c.old, savedBlock(), "dirka");
    // An assertion that stops this test, because the substr() after it needs a text at least as
    // long as the kept part.
    ASSERT_EQ(saved.substr(0, c.kept.size()), c.kept);
    const std::string appended = saved.substr(c.kept.size());
    const bool crlf = c.kept.find("\r\n") != std::string::npos;
    EXPECT_EQ(appended.find("\r\n") != std::string::npos, crlf);
    // Every field the old text does not name comes after it, once.
    std::vector<std::string> expected;
    for (const SettingsField& field : settingsFields()) {
      const std::string name(field.name);
      // Each case names sortKey, so it is never appended, while forwardOrder is expected unless
      // the old text has it. The search leaves off the first letter, so it would match with either
      // case of F.
      if (name != "sortKey" && (name != "forwardOrder" || c.old.find("orwardOrder") == std::string::npos))
        expected.push_back(name);
    }
    EXPECT_EQ(fieldNamesIn(appended), expected);
    // What is read back is the block saved.
    const ParsedSettings parsed = parseSettingsFile(saved, fresh());
    EXPECT_EQ(bytesOf(parsed.block), bytesOf(savedBlock()));
  }
}

TEST(SettingsFileTest, ASaveIntoAnEmptyFileWritesTheWholeFile) {
  EXPECT_EQ(updatedSettingsFile("", savedBlock(), "dirka"), formatSettingsFile(savedBlock(), "dirka"));
}

// Each field is already there with its saved value, so a second save has nothing to replace and
// nothing to append.
TEST(SettingsFileTest, ASaveOfTheSavedFileChangesNothing) {
  const std::string text = formatSettingsFile(savedBlock(), "dirka");
  EXPECT_EQ(updatedSettingsFile(text, savedBlock(), "dirka"), text);
}

TEST(SettingsFileTest, OnlyABinaryOrHugeTextIsNoSettingsFile) {
  EXPECT_FALSE(wholeFileProblem("sortKey = 2\r\n# \xE2\x80\x94\n").has_value());
  // The length 13 is the twelve bytes of the first line and the control byte after it. Carriage
  // returns, newlines and UTF-8 bytes pass, as the line above shows.
  EXPECT_TRUE(wholeFileProblem(std::string("sortKey = 2\n\x01", 13)).has_value());
  EXPECT_TRUE(wholeFileProblem(std::string(SettingsFileLimit + 1, '#')).has_value());
}

// The byte 7 is written as yes, and yes reads back as 1, so a round trip turns any other non-zero
// value into 1 instead of keeping it.
TEST(SettingsFileTest, AnyNonZeroBooleanByteIsSavedAsYes) {
  Bytes bytes = freshBytes();
  bytes[SettingsOffset::ShowNotice] = 7;
  SettingsRecord block{};
  std::memcpy(&block, bytes.data(), SettingsBlockSize);
  const ParsedSettings parsed = parseSettingsFile(formatSettingsFile(block, "dirka"), fresh());
  EXPECT_EQ(bytesOf(parsed.block)[SettingsOffset::ShowNotice], 1);
}

TEST(SettingsFileTest, EffectiveSettingsSayWhereEachValueCameFrom) {
  ParsedSettings settings = parseSettingsFile("sortKey = 2\nalarmSound = no\n", fresh());
  const std::string text =
      formatEffectiveSettings(settings, "dirka", "~/.config/dirka/dirka.conf", "/usr/bin/dirka");
  // The comparison stops before the third field. The values are padded so that the remarks line
  // up, and displayFormat, which the file does not set, shows the base value 4.
  EXPECT_EQ(text.substr(0, text.find("\nsnowCheck")),
            "# Effective settings of dirka\n"
            "# file: ~/.config/dirka/dirka.conf\n"
            "# executable: /usr/bin/dirka\n"
            "sortKey = 2                 # from the file\n"
            "displayFormat = 4           # from the executable");
  EXPECT_NE(text.find("\nalarmSound = no             # from the file\n"), std::string::npos);
  // The output is itself a settings file that sets every field.
  const ParsedSettings again = parseSettingsFile(text, SettingsRecord{});
  // The second parse starts from an all-zero record, so the values that match below come from the
  // printed text and not from the base.
  EXPECT_TRUE(again.problems.empty());
  EXPECT_EQ(bytesOf(again.block), bytesOf(settings.block));
}

// This setting is kept beside the block, in its own flag and line number, so setting it must leave
// the block's bytes alone. The line stays 0 when nothing set it, which includes a refused value; a
// repeated line is refused and the first one holds.
TEST(SettingsFileTest, WholeDirectoryIsReadShownAndLeftAloneByASave) {
  struct Case {
    const char* text;
    bool whole;
    int line;
    const char* problem;
  };
  const Case cases[] = {
      {"", false, 0, nullptr},
      {"# mine\nwholeDirectory = yes\n", true, 2, nullptr},
      {"WHOLEDIRECTORY=No\n", false, 1, nullptr},
      {"wholeDirectory = all\n", false, 0, "wholeDirectory must be yes or no, not \"all\"; line ignored"},
      {"wholeDirectory =\n", false, 0, "no value for wholeDirectory; line ignored"},
      {"wholeDirectory = yes\nwholeDirectory = no\n", true, 1,
       "wholeDirectory is already set on line 1; line ignored"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ParsedSettings parsed = parseSettingsFile(c.text, fresh());
    EXPECT_EQ(parsed.wholeDirectory, c.whole);
    EXPECT_EQ(parsed.wholeDirectoryLine, c.line);
    EXPECT_EQ(bytesOf(parsed.block), bytesOf(fresh())) << "no field of the block changes";
    if (c.problem == nullptr) {
      EXPECT_TRUE(parsed.problems.empty());
    } else {
      ASSERT_EQ(parsed.problems.size(), 1u);
      EXPECT_EQ(parsed.problems[0].what, c.problem);
    }
    const std::string shown = formatEffectiveSettings(parsed, "dirka", "f", "e");
    // The value is padded to one width, so no is followed by two blanks where yes has one.
    EXPECT_NE(shown.find(c.whole ? "\nwholeDirectory = yes " : "\nwholeDirectory = no  "), std::string::npos);
    // These texts set no other field, so a remark naming the file can belong only to
    // wholeDirectory. With no line to set it, its source is given as the default, unlike the
    // block's fields, which name the executable.
    EXPECT_NE(shown.find(c.line != 0 ? "# from the file\n" : "# from the default"), std::string::npos);
  }
  // A save changes the block's fields only: the line stays, and none is added where there was none.
  const std::string text = "wholeDirectory = yes  # mine\nsortKey = 1\n";
  // The fresh block has sortKey 4, so the save does have a line to change, the second. The first
  // line is 29 characters long with its newline and must come through unchanged.
  const std::string saved = updatedSettingsFile(text, fresh(), "dirka");
  EXPECT_EQ(saved.substr(0, 29), "wholeDirectory = yes  # mine\n");
  EXPECT_TRUE(parseSettingsFile(saved, fresh()).wholeDirectory);
  EXPECT_EQ(formatSettingsFile(fresh(), "dirka").find("wholeDirectory"), std::string::npos);
}

}  // namespace
}  // namespace dirka
