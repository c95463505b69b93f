// The user's settings file in a run on the in-memory PC: laid over the block at start-up, told
// when bad, chosen by the menus as the place to save, and shown by --settings.

#include "app/user_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/run_end.h"
#include "app/run_sequence.h"
#include "core/settings.h"
#include "core/settings_file.h"
#include "screen/menus.h"
#include "support/pc_fixture.h"

namespace dirka {
namespace {

const std::string DirkaFile = "/home/user/.config/dirka/dirka.conf";

class UserSettingsTest : public PcTest {
protected:
  UserSettingsTest() : PcTest(50) {}

  int16_t blockSortKey() const { return run.settingsBlock.sortKey; }
};

TEST_F(UserSettingsTest, StartUpLaysTheFileOverTheBlockFieldByField) {
  pc.putUserFile("dirka", "sortKey = 2\nforwardOrder = no\ninitialCapital = no\n");
  startUp(run);
  EXPECT_EQ(run.settings.sortKey, SortKey::Size);
  EXPECT_FALSE(run.settings.forwardOrder);
  EXPECT_EQ(run.settingsBlock.initialCapital, 0);  // read from the block itself by the entry fields
  EXPECT_EQ(run.settings.displayFormat, DisplayFormat::Automatic);  // not in the file: the executable's value
  EXPECT_TRUE(pc.warnings.empty());
}

// The file is laid over the block of the run that starts up: a run made afterwards in the same
// process starts from the executable's block again, and reads the file itself when it starts up.
TEST_F(UserSettingsTest, StartUpLaysTheFileOverItsOwnRunsBlockOnly) {
  pc.putUserFile("dirka", "sortKey = 2\n");
  startUp(run);
  EXPECT_EQ(blockSortKey(), 2);
  dirka::Run next(DownVariant);
  EXPECT_EQ(+next.settingsBlock.sortKey, 4);
  pc.userFiles.clear();
  startUp(next);
  EXPECT_EQ(next.settings.sortKey, SortKey::Extension);
  EXPECT_EQ(blockSortKey(), 2);
}

TEST_F(UserSettingsTest, NoFileLeavesTheBlockAsBuilt) {
  startUp(run);
  EXPECT_EQ(blockSortKey(), 4);
  EXPECT_TRUE(pc.warnings.empty());
}

TEST_F(UserSettingsTest, EachBadLineIsToldWithTheFileAndItsLine) {
  pc.putUserFile("dirka", "sortKey = 2\ncolour = 3\nwasteThreshold = 100\n");
  startUp(run);
  EXPECT_EQ(pc.warnings,
            (std::vector<std::string>{
                "dirka: " + DirkaFile + ":2: unknown setting \"colour\"; line ignored",
                "dirka: " + DirkaFile + ":3: wasteThreshold must be from 0 to 99, not 100; line ignored",
            }));
  EXPECT_EQ(run.settings.sortKey, SortKey::Size);
  EXPECT_EQ(run.settings.wasteThreshold, 50);
}

TEST_F(UserSettingsTest, AFileOfManyBadLinesIsToldInTenLines) {
  std::string text;
  for (int i = 0; i < 30; ++i) text += "junk\n";
  pc.putUserFile("dirka", text);
  startUp(run);
  ASSERT_EQ(pc.warnings.size(), 10u);
  EXPECT_EQ(pc.warnings[8], "dirka: " + DirkaFile + ":9: no \"=\" in \"junk\"; line ignored");
  EXPECT_EQ(pc.warnings[9], "dirka: " + DirkaFile + ": 21 more lines ignored");
}

TEST_F(UserSettingsTest, SomethingElseInTheFilesPlaceIsToldAndIgnored) {
  pc.userFiles[DirkaFile] = UserFileText{UserFileText::State::NotAFile, "", "is a directory"};
  startUp(run);
  EXPECT_EQ(pc.warnings, std::vector<std::string>{"dirka: " + DirkaFile +
                                                  ": is a directory; the program's own settings are used"});
  EXPECT_EQ(blockSortKey(), 4);
}

TEST_F(UserSettingsTest, EachProgramReadsItsOwnFile) {
  run.variant = &AcrossVariant;
  pc.putUserFile("dirka", "sortKey = 2\n");
  pc.putUserFile("dirka-across", "sortKey = 3\n");
  startUp(run);
  EXPECT_EQ(run.settings.sortKey, SortKey::Date);
}

TEST_F(UserSettingsTest, AnExecutableThatIsNotTheUsersSavesIntoANewUserFile) {
  pc.exeRewritable = false;
  pc.console.pushKeys("12n");
  EXPECT_EQ(runStep([this] { setupMenu(run); }), 0);
  EXPECT_TRUE(pc.writtenBlocks.empty());
  ASSERT_EQ(pc.writtenUserFiles, std::vector<std::string>{DirkaFile});
  const ParsedSettings saved = parseSettingsFile(pc.userFiles[DirkaFile].text, SettingsRecord{});
  EXPECT_TRUE(saved.problems.empty());
  EXPECT_EQ(+saved.block.sortKey, 2);
  EXPECT_EQ(+saved.block.displayFormat, 1);
  EXPECT_EQ(+saved.block.forwardOrder, 0);
  EXPECT_EQ(+saved.block.wasteThreshold, 50);

  // On the line after the last question, in the console's colours, as the menus' messages are.
  const int last = rowWith(" Show SORT Type");
  ASSERT_GT(last, 0);
  EXPECT_EQ(row(last + 1).substr(0, 36), "Saved in ~/.config/dirka/dirka.conf ");
  EXPECT_EQ(attributeAt(1, last + 1), pc.console.attribute());
}

TEST_F(UserSettingsTest, AUserFileIsSavedIntoEvenWhenTheExecutableIsWritable) {
  pc.putUserFile("dirka", "# mine\nsortKey = 2\n");
  startUp(run);
  pc.console.pushKeys("\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r");
  EXPECT_EQ(runStep([this] { setupMenu(run); }), 0);
  EXPECT_TRUE(pc.writtenBlocks.empty());
  ASSERT_EQ(pc.writtenUserFiles.size(), 1u);
  EXPECT_EQ(+parseSettingsFile(pc.userFiles[DirkaFile].text, SettingsRecord{}).block.sortKey, 2);
}

TEST_F(UserSettingsTest, ASaveKeepsTheUsersCommentsAndLines) {
  pc.exeRewritable = false;
  pc.putUserFile("dirka", "# mine\n\nwasteThreshold = 50  # mine too\nlegacy = 1\n");
  startUp(run);
  pc.console.pushKeys("25\r08\r");
  EXPECT_EQ(runStep([this] { alarmMenu(run); }), 0);
  const std::string& saved = pc.userFiles[DirkaFile].text;
  const std::string kept = "# mine\n\nwasteThreshold = 25  # mine too\nlegacy = 1\nsortKey = ";
  EXPECT_EQ(saved.substr(0, kept.size()), kept);
  EXPECT_EQ(+parseSettingsFile(saved, SettingsRecord{}).block.freeThreshold, 8);
}

// What the program did not read as settings is the user's: the save is refused, as ">" would
// refuse a file it may not write.
TEST_F(UserSettingsTest, AFileThatIsNoSettingsFileIsNotReplacedByASave) {
  pc.exeRewritable = false;
  struct Case {
    const char* name;
    UserFileText file;
  };
  const Case cases[] = {
      {"binary", {UserFileText::State::Read, "sortKey = 2\n\x01\x02", {}}},
      {"too large", {UserFileText::State::Read, std::string(SettingsFileLimit + 1, '#'), {}}},
      {"unreadable", {UserFileText::State::Unreadable, "", "cannot be read: Permission denied"}},
      {"not a file", {UserFileText::State::NotAFile, "", "is a directory"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pc.userFiles[DirkaFile] = c.file;
    pc.writtenUserFiles.clear();
    EXPECT_EQ(runStep([this] { alarmMenu(run); }), 1);
    EXPECT_GT(rowWith("Error writing to Executable File!"), 0);
    EXPECT_TRUE(pc.writtenUserFiles.empty());
    EXPECT_EQ(pc.userFiles[DirkaFile].text, c.file.text);
  }
}

TEST_F(UserSettingsTest, AWritableExecutableWithoutAUserFileIsRewrittenAsBefore) {
  EXPECT_EQ(runStep([this] { alarmMenu(run); }), 0);
  EXPECT_EQ(pc.writtenBlocks.size(), 1u);
  EXPECT_TRUE(pc.writtenUserFiles.empty());
  EXPECT_TRUE(pc.userFiles.empty());
  EXPECT_EQ(rowWith("Saved in"), 0);
}

TEST_F(UserSettingsTest, TheAlarmMenuSavesIntoTheUserFileAndSaysWhere) {
  pc.exeRewritable = false;
  run.variant = &AcrossVariant;
  pc.console.pushKeys("25\r08\r");
  EXPECT_EQ(runStep([this] { alarmMenu(run); }), 0);
  const std::string path = "/home/user/.config/dirka/dirka-across.conf";
  ASSERT_EQ(pc.writtenUserFiles, std::vector<std::string>{path});
  const ParsedSettings saved = parseSettingsFile(pc.userFiles[path].text, SettingsRecord{});
  EXPECT_EQ(+saved.block.wasteThreshold, 25);
  EXPECT_EQ(+saved.block.freeThreshold, 8);
  const int last = rowWith(" SNOW CHECKING");
  EXPECT_EQ(row(last + 1).substr(0, 43), "Saved in ~/.config/dirka/dirka-across.conf ");
  EXPECT_EQ(run.settings.wasteThreshold, 25);
}

TEST_F(UserSettingsTest, AFailedSaveOfTheUserFileEndsWithTheErrorAndCodeOne) {
  pc.exeRewritable = false;
  pc.writeUserFileError = Status(DosError::WriteFault, ENOSPC);
  EXPECT_EQ(runStep([this] { alarmMenu(run); }), 1);
  EXPECT_GT(rowWith("Error writing to Executable File!"), 0);
  EXPECT_EQ(rowWith("Saved in"), 0);
  EXPECT_TRUE(pc.userFiles.empty());
}

TEST_F(UserSettingsTest, SettingsWordPrintsTheEffectiveSettingsAndEndsWithZero) {
  pc.putUserFile("dirka", "sortKey = 2\nwasteThreshold = 75\n");
  EXPECT_EQ(runWith({"/N", "--settings", "/?"}), 0);
  const int first = rowWith("# Effective settings of dirka");
  ASSERT_GT(first, 0);
  EXPECT_EQ(row(first + 1).substr(0, 36), "# file: ~/.config/dirka/dirka.conf  ");
  EXPECT_EQ(row(first + 2).substr(0, 37), "# executable: C:\\UTIL\\DIRKA.EXE      ");
  EXPECT_EQ(row(first + 3).substr(0, 43), "sortKey = 2                 # from the file");
  EXPECT_EQ(row(first + 4).substr(0, 49), "displayFormat = 4           # from the executable");
  EXPECT_EQ(row(first + 18).substr(0, 43), "wasteThreshold = 75         # from the file");
  EXPECT_EQ(row(first + 22).substr(0, 46), "wholeDirectory = no         # from the default");
  EXPECT_EQ(row(first + 23), std::string(80, ' '));
  EXPECT_EQ(rowWith("Usage"), 0);  // the help screen after it was not reached
}

TEST_F(UserSettingsTest, SettingsWordWithoutAFileSaysSo) {
  EXPECT_EQ(runWith({"--settings"}), 0);
  EXPECT_GT(rowWith("# file: ~/.config/dirka/dirka.conf (none)"), 0);
  EXPECT_GT(rowWith("sortKey = 4                 # from the executable"), 0);
}

// The settings begin on the row the run started on, with no empty row above them (reading the
// screen's colours on row 1 leaves the cursor on row 2).
TEST_F(UserSettingsTest, SettingsBeginOnTheRowTheRunStartedOn) {
  for (const int start : {1, 2, 7}) {
    SCOPED_TRACE(start);
    freshRun();
    pc.console.clearScreen();
    pc.console.moveCursor(1, start);
    EXPECT_EQ(runWith({"--settings"}), 0);
    EXPECT_EQ(rowWith("# Effective settings of dirka"), start);
  }
}

// Anything else written as a long option is none: the run is refused.
TEST_F(UserSettingsTest, OnlyTheWholeWordPrintsTheSettings) {
  pc.addDirectory("C:\\WORK");
  pc.setCurrent('C', "WORK");
  for (const char* word : {"--settings=1", "--SETTINGS", "--setting"}) {
    SCOPED_TRACE(word);
    freshRun();
    pc.install();
    EXPECT_EQ(runWith({word}), exitCode(ExitStatus::UnknownOption));
    EXPECT_EQ(rowWith("# Effective settings"), 0);
  }
}

// A sort key of 0 fails every run; the failure line says where the 0 is and how to change it:
// the line of the user's file (also one a menu of this run has just saved), else the executable.
TEST_F(UserSettingsTest, AZeroSortKeyIsToldWithWhereItCameFrom) {
  const std::string fromExecutable =
      "DIRKA.EXE: C:\\: invalid sort option: the sort key saved in C:\\UTIL\\DIRKA.EXE is 0; choose a sort "
      "with DIRKA.EXE /K, or set sortKey in ~/.config/dirka/dirka.conf";
  const auto fromLine = [](int line) {
    return "DIRKA.EXE: C:\\: invalid sort option: sortKey = 0 is set on line " + std::to_string(line) +
           " of ~/.config/dirka/dirka.conf; change it there to a number from 1 to 7, or choose a sort with "
           "DIRKA.EXE /K";
  };
  struct Case {
    const char* what;
    const char* file;  // nullptr: none
    int16_t blockSortKey;
    std::string line;
  };
  const Case cases[] = {
      {"the file's line", "# mine\n\nsortKey = 0\n", 4, fromLine(3)},
      {"the executable", nullptr, 0, fromExecutable},
      {"a file without the field", "displayFormat = 1\n", 0, fromExecutable},
      {"a bad line in the file", "sortKey = 9\n", 0, fromExecutable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    freshRun();
    pc.userFiles.clear();
    pc.failureReports.clear();
    if (c.file != nullptr) pc.putUserFile("dirka", c.file);
    run.settingsBlock.sortKey = c.blockSortKey;
    EXPECT_EQ(runWith({}), exitCode(ExitStatus::ErrorReport));
    EXPECT_EQ(pc.failureReports, std::vector<std::string>{c.line});
  }
  // The setup menu saves 0 into the user's file and the same run fails on it.
  freshRun();
  pc.userFiles.clear();
  pc.failureReports.clear();
  pc.putUserFile("dirka", "# mine\n");
  pc.console.pushKeys("40");
  EXPECT_EQ(runWith({"/K"}), exitCode(ExitStatus::ErrorReport));
  const std::string saved = pc.userFiles[DirkaFile].text;
  const size_t at = saved.find("sortKey = 0");
  ASSERT_NE(at, std::string::npos) << saved;
  const int line =
      1 + static_cast<int>(std::count(saved.begin(), saved.begin() + static_cast<long>(at), '\n'));
  ASSERT_EQ(pc.failureReports.size(), 1u);
  EXPECT_EQ(pc.failureReports[0], "DIRKA.EXE: : invalid sort option: sortKey = 0 is set on line " +
                                      std::to_string(line) +
                                      " of ~/.config/dirka/dirka.conf; change it there to a number from 1 to "
                                      "7, or choose a sort with DIRKA.EXE /K");
}

}  // namespace
}  // namespace dirka
