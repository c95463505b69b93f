#include "core/command_line.h"

#include <gtest/gtest.h>

#include <string>

#include "core/error_report.h"
#include "core/option_letters.h"
#include "core/run_end.h"
#include "core/run_sequence.h"
#include "core/settings.h"
#include "dirdata/path_analysis.h"
#include "support/pc_fixture.h"

namespace dirka {
namespace {

class CommandLineTest : public PcTest {
protected:
  void SetUp() override {
    PcTest::SetUp();
    pc.addDirectory("C:\\WORK");
    pc.setCurrent('C', "WORK");
  }
  // Starts up as a run does and reads this command line; `saved` keeps the settings it began with.
  void parse(std::vector<std::string> args) {
    pc.args = std::move(args);
    startUp();
    saved = WorkingSettings;
    parseCommandLine();
  }
  WorkingSettingsRecord saved;
};

TEST_F(CommandLineTest, NoArgumentsListTheCurrentDirectoryOnTheConsole) {
  parse({});
  EXPECT_FALSE(Redirected);
  EXPECT_EQ(DeviceName, "");
  EXPECT_TRUE(pc.reports.empty());
  EXPECT_EQ(ExpandedPath, "C:\\WORK\\");
  EXPECT_EQ(FileSpec, "*.*");
  EXPECT_EQ(WorkingSettings.sortKey, saved.sortKey);
}

TEST_F(CommandLineTest, DeviceArguments) {
  struct Row {
    std::vector<std::string> args;
    bool redirected;
    const char* deviceName;
    bool opened;
  };
  const Row rows[] = {
      {{"}prn"}, true, "prn", true},
      {{"}prn", "/W"}, false, "prn", false},
      {{"}"}, true, "", true},
      {{"}a:list.txt"}, true, "a:list.txt", true},
      {{"}one", "sub", "}two"}, true, "two", true},
      {{"/N}prn"}, false, "", false},
      {{"x}prn"}, false, "", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args.back());
    resetRunState();
    pc.reports.clear();
    pc.lastReportName = "(none)";
    parse(row.args);
    EXPECT_EQ(Redirected, row.redirected);
    EXPECT_EQ(DeviceName, row.deviceName);
    EXPECT_EQ(pc.lastReportName, row.opened ? row.deviceName : "(none)");
  }
}

TEST_F(CommandLineTest, OptionLetters) {
  struct Row {
    std::vector<std::string> args;
    int16_t sortKey;
    bool reversed;  // forwardOrder differs from the saved setting
    bool pauseFlipped;
    int16_t displayFormat;  // 0: as saved
  };
  const Row rows[] = {
      {{"/nr"}, SortKey::Name, true, false, 0},
      {{"/N}prn"}, SortKey::Name, true, true, 0},
      {{"/6"}, 0, false, false, DisplayFormat::SummaryOnly},
      {{"/S", "-R3"}, SortKey::Size, true, false, DisplayFormat::ThreeColumns},
      {{"/PP"}, 0, false, false, 0},
      {{"/RR/R"}, 0, true, false, 0},
      {{"/dq7z"}, SortKey::Date, false, false, 0},
      {{"-t", "/A", "-o"}, SortKey::None, false, false, 0},
      {{"/E12345"}, SortKey::Extension, false, false, DisplayFormat::FiveColumns},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args.front());
    resetRunState();
    parse(row.args);
    EXPECT_EQ(WorkingSettings.sortKey, row.sortKey == 0 ? saved.sortKey : row.sortKey);
    EXPECT_EQ(WorkingSettings.forwardOrder, saved.forwardOrder != row.reversed);
    EXPECT_EQ(WorkingSettings.pauseEachScreen, saved.pauseEachScreen != row.pauseFlipped);
    EXPECT_EQ(WorkingSettings.displayFormat,
              row.displayFormat == 0 ? saved.displayFormat : row.displayFormat);
    EXPECT_EQ(ExpandedPath, "C:\\WORK\\") << "an option argument is no path";
  }
}

// The manual's list of option letters is checked against OptionLetters, so the list must be exactly
// the bytes that do something: change a setting, request the setup menu, run a menu or end the run.
TEST_F(CommandLineTest, ExactlyTheListedOptionLettersAct) {
  const auto screenText = [this] {
    std::string text;
    for (int y = 1; y <= pc.console.rows(); ++y) text += row(y) + "\n";
    return text;
  };
  for (int code = 0; code <= 255; ++code) {
    const char byte = static_cast<char>(code);
    SCOPED_TRACE(testing::Message() << "byte " << code);
    resetRunState();
    startUp();
    // No sort key and no format yet, so that each of those letters changes its field.
    WorkingSettings = WorkingSettingsRecord{};
    const WorkingSettingsRecord before = WorkingSettings;
    const std::string screenBefore = screenText();
    bool ended = false;
    try {
      applyOptionLetters(std::string{'/', byte});
    } catch (const RunEnded&) {
      ended = true;
    }
    const bool acted = ended || SetupRequested || WorkingSettings != before || screenText() != screenBefore;
    const bool lowerCaseLetter = byte >= 'a' && byte <= 'z';
    const char listedAs = lowerCaseLetter ? static_cast<char>(byte - 'a' + 'A') : byte;
    const bool listed = OptionLetters.find(listedAs) != std::string_view::npos;
    EXPECT_EQ(acted, listed);
  }
}

TEST_F(CommandLineTest, TogglesFlipOncePerLetter) {
  parse({"/cic"});
  EXPECT_EQ(WorkingSettings.clearScreenFirst, saved.clearScreenFirst);
  EXPECT_NE(WorkingSettings.showNotice, saved.showNotice);
}

TEST_F(CommandLineTest, LastPathArgumentCounts) {
  pc.addDirectory("C:\\WORK\\ONE");
  pc.addDirectory("C:\\WORK\\TWO");
  parse({"one", "/n", "two\\*.txt"});
  EXPECT_EQ(TargetDirectory, "C:\\WORK\\TWO");
  EXPECT_EQ(FileSpec, "*.TXT");
}

// A cut path or device name would list, create or empty something other than what was asked for,
// so those are kept whole; option letters past the 64th character are ignored.
TEST_F(CommandLineTest, PathsAndDevicesAreKeptWholeWhileOptionsAreCutTo64Characters) {
  const std::string longName(70, 'A');
  parse({longName});
  EXPECT_EQ(PathArgument, longName);
  resetRunState();
  parse({"}" + longName});
  EXPECT_EQ(DeviceName, longName);
  resetRunState();
  parse({"/" + std::string(62, 'x') + "SN"});
  EXPECT_EQ(WorkingSettings.sortKey, SortKey::Size);
}

// The menus end by reloading the saved settings, which also empties ExpandedPath: after the walk,
// an empty ExpandedPath tells that the setup menu ran after the path was analysed.
TEST_F(CommandLineTest, SetupMenuRunsAfterTheWalkUnlessAnAlarmMenuClearedTheRequest) {
  struct Row {
    const char* argument;
    bool setupRan;
  };
  const Row rows[] = {{"/K", true}, {"/XK", true}, {"/KX", false}, {"/X", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.argument);
    resetRunState();
    parse({row.argument});
    EXPECT_FALSE(SetupRequested);
    EXPECT_EQ(ExpandedPath.empty(), row.setupRan);
  }
}

TEST_F(CommandLineTest, OptionLettersAfterTheSetupRequestStopCounting) {
  parse({"/KS"});
  EXPECT_EQ(WorkingSettings.sortKey, saved.sortKey);
}

TEST_F(CommandLineTest, AlarmMenuReloadsTheSettingsAtOnce) {
  parse({"/NX"});
  EXPECT_EQ(WorkingSettings.sortKey, saved.sortKey);
  resetRunState();
  parse({"/XN"});
  EXPECT_EQ(WorkingSettings.sortKey, SortKey::Name);
}

TEST_F(CommandLineTest, PathBeforeAlarmMenuLosesItsExpansion) {
  parse({"sub", "/X"});
  EXPECT_EQ(ExpandedPath, "");
  EXPECT_EQ(TargetDirectory, "C:\\WORK\\SUB") << "only the expanded path is emptied";
}

TEST_F(CommandLineTest, HelpEndsTheRunAndLaterArgumentsAreNotRead) {
  pc.args = {"/S", "/n?", "}prn"};
  EXPECT_EQ(runProgram(), 1);
  EXPECT_EQ(WorkingSettings.sortKey, SortKey::Name);
  EXPECT_EQ(DeviceName, "");
  EXPECT_TRUE(pc.reports.empty());
}

// The in-memory C: drive stands for the host root, so "/TMP" names C:\\TMP. An argument beginning
// with "/" that names something there, or whose part before the last "/" is a directory there, is
// a path; every other one stays an option group.
TEST_F(CommandLineTest, AbsoluteHostPathsArePathsAndEverythingElseStaysOptions) {
  struct Row {
    const char* argument;
    const char* expanded;  // nullptr: an option group, the working directory is listed
    const char* displayPath;
  };
  const Row rows[] = {
      {"/TMP", "C:\\TMP\\", "C:\\TMP\\*.*"},
      {"/TMP/", "C:\\TMP\\", "C:\\TMP\\*.*"},
      {"/TMP/*.TXT", "C:\\TMP\\*.TXT", "C:\\TMP\\*.TXT"},
      {"/TMP/A.TXT", "C:\\TMP\\A.TXT", "C:\\TMP\\A.TXT"},
      {"/TMP/MISSING", "C:\\TMP\\MISSING\\", "C:\\TMP\\MISSING\\*.*"},
      {"/TMP/SUB/*.*", "C:\\TMP\\SUB\\*.*", "C:\\TMP\\SUB\\*.*"},
      {"/", "C:\\", "C:\\*.*"},
      {"/ETC", "C:\\ETC\\", "C:\\ETC\\*.*"},
      {"-ETC", nullptr, nullptr},
      {"/S", nullptr, nullptr},
      {"/S/R", nullptr, nullptr},
      {"/nr", nullptr, nullptr},
      {"-R3", nullptr, nullptr},
      {"/MISSING/A", nullptr, nullptr},
      {"/TMP/A.TXT/N", nullptr, nullptr},
  };
  pc.addDirectory("C:\\TMP");
  pc.addDirectory("C:\\TMP\\SUB");
  pc.addFile("C:\\TMP\\A.TXT", 1);
  pc.addDirectory("C:\\ETC");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.argument);
    resetRunState();
    parse({row.argument});
    EXPECT_EQ(isHostPathArgument(row.argument), row.expanded != nullptr);
    EXPECT_EQ(ExpandedPath, row.expanded != nullptr ? row.expanded : "C:\\WORK\\");
    if (row.displayPath != nullptr) {
      EXPECT_EQ(DisplayPath, row.displayPath);
      EXPECT_EQ(WorkingSettings, saved) << "a path argument sets no option";
    } else {
      EXPECT_NE(WorkingSettings, saved) << "each option group here sets something";
    }
  }
}

TEST_F(CommandLineTest, TheFirstUnknownOptionLetterIsNamedOncePerRun) {
  struct Row {
    std::vector<std::string> args;
    std::string letter;  // empty: no message
  };
  const Row rows[] = {
      {{"-l"}, "l"},
      {{"-la"}, "l"},
      {{"/W", "/Q"}, "W"},
      {{"/nW", "-lq"}, "W"},
      {{"/S/R", "-R3", "/nr", "-"}, ""},
      {{"/?"}, ""},
      {{std::string("/N\x01")}, "\\x01"},
      {{"/N\xc3\xa9"}, "\\xC3"},
      {{"/" + std::string(63, 'N') + "W"}, ""},
      {{"sub.w", "}w"}, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args.front());
    resetRunState();
    pc.warnings.clear();
    pc.args = row.args;
    const int code = runProgram();
    EXPECT_EQ(code, row.args.front() == "/?" ? HelpScreenExitCode : 0);
    if (row.letter.empty()) {
      EXPECT_TRUE(pc.warnings.empty()) << pc.warnings.front();
    } else {
      EXPECT_EQ(pc.warnings, std::vector<std::string>{"DIRKA.EXE: option letter " + row.letter +
                                                      " is not known (see DIRKA.EXE /H)"});
    }
  }
}

// The letters act after the unknown one is named, so a help letter in the same group still lets it out.
TEST_F(CommandLineTest, AnUnknownLetterBeforeTheHelpLetterIsStillNamed) {
  pc.exePath = "/usr/bin/dirka-across";
  EXPECT_EQ(run({"/W?"}), HelpScreenExitCode);
  EXPECT_EQ(pc.warnings,
            std::vector<std::string>{"dirka-across: option letter W is not known (see dirka-across /H)"});
}

// --help is a whole argument: the help screen, exit 0. Anything longer or in capitals is an option
// group as before.
TEST_F(CommandLineTest, DoubleDashHelpShowsTheHelpScreenWithExitCodeZero) {
  struct Row {
    const char* argument;
    int code;
  };
  const Row rows[] = {{"--help", 0}, {"--HELP", HelpScreenExitCode}, {"--helpme", HelpScreenExitCode}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.argument);
    resetRunState();
    pc.console.clearScreen();
    EXPECT_EQ(run({"/S", r.argument, "}prn"}), r.code);
    EXPECT_NE(row(1).find("HELP  REFERENCE"), std::string::npos) << row(1);
    EXPECT_EQ(DeviceName, "") << "later arguments are not read";
  }
}

}  // namespace
}  // namespace dirka
