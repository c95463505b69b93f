#include "app/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/error_report.h"
#include "app/run_end.h"
#include "app/run_sequence.h"
#include "core/option_letters.h"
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
    startUp(run);
    saved = run.settings;
    applyCommandLine(run, readCommandLine(process().arguments()));
  }
  WorkingSettingsRecord saved;
};

TEST_F(CommandLineTest, NoArgumentsListTheCurrentDirectoryOnTheConsole) {
  parse({});
  EXPECT_FALSE(run.commandLine.device.has_value());
  EXPECT_EQ(run.commandLine.lastDeviceName, "");
  EXPECT_TRUE(pc.reports.empty());
  EXPECT_EQ(run.path.expandedPath, "C:\\WORK\\");
  EXPECT_EQ(run.path.fileSpec, "*.*");
  EXPECT_EQ(run.settings.sortKey, saved.sortKey);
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
    freshRun();
    pc.reports.clear();
    pc.lastReportName = "(none)";
    parse(row.args);
    EXPECT_EQ(run.commandLine.device.has_value(), row.redirected);
    EXPECT_EQ(run.commandLine.lastDeviceName, row.deviceName);
    EXPECT_EQ(pc.lastReportName, row.opened ? row.deviceName : "(none)");
  }
}

TEST_F(CommandLineTest, OptionLetters) {
  struct Row {
    std::vector<std::string> args;
    SortKey sortKey;
    bool reversed;  // forwardOrder differs from the saved setting
    bool pauseFlipped;
    DisplayFormat displayFormat;  // 0: as saved
  };
  const Row rows[] = {
      {{"/nr"}, SortKey::Name, true, false, {}},
      {{"/N}prn"}, SortKey::Name, true, true, {}},
      {{"/6"}, {}, false, false, DisplayFormat::SummaryOnly},
      {{"/S", "-R3"}, SortKey::Size, true, false, DisplayFormat::ThreeColumns},
      {{"/PP"}, {}, false, false, {}},
      {{"/RR/R"}, {}, true, false, {}},
      {{"/dq7z"}, SortKey::Date, false, false, {}},
      {{"-t", "/A", "-o"}, SortKey::None, false, false, {}},
      {{"/E12345"}, SortKey::Extension, false, false, DisplayFormat::FiveColumns},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args.front());
    freshRun();
    parse(row.args);
    EXPECT_EQ(run.settings.sortKey, row.sortKey == SortKey{} ? saved.sortKey : row.sortKey);
    EXPECT_EQ(run.settings.forwardOrder, saved.forwardOrder != row.reversed);
    EXPECT_EQ(run.settings.pauseEachScreen, saved.pauseEachScreen != row.pauseFlipped);
    EXPECT_EQ(run.settings.displayFormat,
              row.displayFormat == DisplayFormat{} ? saved.displayFormat : row.displayFormat);
    EXPECT_EQ(run.path.expandedPath, "C:\\WORK\\") << "an option argument is no path";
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
    freshRun();
    startUp(run);
    // No sort key and no format yet, so that each of those letters changes its field.
    run.settings = WorkingSettingsRecord{};
    const WorkingSettingsRecord before = run.settings;
    const std::string screenBefore = screenText();
    bool ended = false;
    try {
      applyOptionLetters(run, std::string{'/', byte});
    } catch (const RunEnded&) {
      ended = true;
    }
    const bool acted = ended || run.setupRequested || run.settings != before || screenText() != screenBefore;
    const bool lowerCaseLetter = byte >= 'a' && byte <= 'z';
    const char listedAs = lowerCaseLetter ? static_cast<char>(byte - 'a' + 'A') : byte;
    const bool listed = OptionLetters.find(listedAs) != std::string_view::npos;
    EXPECT_EQ(acted, listed);
  }
}

TEST_F(CommandLineTest, TogglesFlipOncePerLetter) {
  parse({"/cic"});
  EXPECT_EQ(run.settings.clearScreenFirst, saved.clearScreenFirst);
  EXPECT_NE(run.settings.showNotice, saved.showNotice);
}

TEST_F(CommandLineTest, LastPathArgumentCounts) {
  pc.addDirectory("C:\\WORK\\ONE");
  pc.addDirectory("C:\\WORK\\TWO");
  parse({"one", "/n", "two\\*.txt"});
  EXPECT_EQ(run.path.targetDirectory, "C:\\WORK\\TWO");
  EXPECT_EQ(run.path.fileSpec, "*.TXT");
}

// A cut path or device name would list, create or empty something other than what was asked for,
// so those are kept whole; option letters past the 64th character are ignored.
TEST_F(CommandLineTest, PathsAndDevicesAreKeptWholeWhileOptionsAreCutTo64Characters) {
  const std::string longName(70, 'A');
  parse({longName});
  EXPECT_EQ(run.path.pathArgument, longName);
  freshRun();
  parse({"}" + longName});
  EXPECT_EQ(run.commandLine.lastDeviceName, longName);
  freshRun();
  parse({"/" + std::string(62, 'x') + "SN"});
  EXPECT_EQ(run.settings.sortKey, SortKey::Size);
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
    freshRun();
    parse({row.argument});
    EXPECT_FALSE(run.setupRequested);
    EXPECT_EQ(run.path.expandedPath.empty(), row.setupRan);
  }
}

TEST_F(CommandLineTest, OptionLettersAfterTheSetupRequestStopCounting) {
  parse({"/KS"});
  EXPECT_EQ(run.settings.sortKey, saved.sortKey);
}

TEST_F(CommandLineTest, AlarmMenuReloadsTheSettingsAtOnce) {
  parse({"/NX"});
  EXPECT_EQ(run.settings.sortKey, saved.sortKey);
  freshRun();
  parse({"/XN"});
  EXPECT_EQ(run.settings.sortKey, SortKey::Name);
}

TEST_F(CommandLineTest, PathBeforeAlarmMenuLosesItsExpansion) {
  parse({"sub", "/X"});
  EXPECT_EQ(run.path.expandedPath, "");
  EXPECT_EQ(run.path.targetDirectory, "C:\\WORK\\SUB") << "only the expanded path is emptied";
}

TEST_F(CommandLineTest, HelpEndsTheRunAndLaterArgumentsAreNotRead) {
  pc.args = {"/S", "/n?", "}prn"};
  EXPECT_EQ(runProgram(run), 1);
  EXPECT_EQ(run.settings.sortKey, SortKey::Name);
  EXPECT_EQ(run.commandLine.lastDeviceName, "");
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
    freshRun();
    parse({row.argument});
    EXPECT_EQ(isHostPathArgument(row.argument), row.expanded != nullptr);
    EXPECT_EQ(run.path.expandedPath, row.expanded != nullptr ? row.expanded : "C:\\WORK\\");
    if (row.displayPath != nullptr) {
      EXPECT_EQ(run.path.displayPath, row.displayPath);
      EXPECT_EQ(run.settings, saved) << "a path argument sets no option";
    } else {
      EXPECT_NE(run.settings, saved) << "each option group here sets something";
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
    freshRun();
    pc.warnings.clear();
    pc.args = row.args;
    const int code = runProgram(run);
    EXPECT_EQ(code, row.args.front() == "/?" ? exitCode(ExitStatus::HelpScreen) : 0);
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
  EXPECT_EQ(runWith({"/W?"}), exitCode(ExitStatus::HelpScreen));
  EXPECT_EQ(pc.warnings,
            std::vector<std::string>{"dirka-across: option letter W is not known (see dirka-across /H)"});
}

// --help is a whole argument: the help screen, exit 0. Anything longer or in capitals is an
// unknown long option, refused before the run.
TEST_F(CommandLineTest, DoubleDashHelpShowsTheHelpScreenWithExitCodeZero) {
  struct Row {
    const char* argument;
    int code;
    bool help;
  };
  const Row rows[] = {{"--help", 0, true},
                      {"--HELP", exitCode(ExitStatus::UnknownOption), false},
                      {"--helpme", exitCode(ExitStatus::UnknownOption), false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.argument);
    freshRun();
    pc.console.clearScreen();
    EXPECT_EQ(runWith({"/S", r.argument, "}prn"}), r.code);
    EXPECT_EQ(row(1).find("HELP  REFERENCE") != std::string::npos, r.help) << row(1);
    EXPECT_EQ(run.commandLine.lastDeviceName, "") << "later arguments are not read";
  }
}

// An argument written as a long option that names none ends the run before any argument acts:
// no menu, no listing, no report, one line naming it.
TEST_F(CommandLineTest, AnUnknownLongOptionIsRefusedBeforeAnythingActs) {
  struct Row {
    std::vector<std::string> args;
    const char* word;
  };
  const Row rows[] = {
      {{"--verison"}, "--verison"},
      {{"/X", "--bogus"}, "--bogus"},
      {{"--settings", "--sort=name"}, "--sort=name"},
      {{"}prn", "/K", "---", "sub"}, "---"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.word);
    freshRun();
    pc.console.clearScreen();
    pc.warnings.clear();
    pc.reports.clear();
    EXPECT_EQ(runWith(r.args), exitCode(ExitStatus::UnknownOption));
    EXPECT_EQ(pc.warnings, std::vector<std::string>{"DIRKA.EXE: unknown option " + std::string(r.word) +
                                                    " (see DIRKA.EXE --help)"});
    for (int y = 1; y <= pc.console.rows(); ++y) EXPECT_EQ(row(y), std::string(80, ' ')) << "row " << y;
    EXPECT_TRUE(pc.reports.empty());
    EXPECT_TRUE(pc.writtenBlocks.empty());
    EXPECT_TRUE(pc.writtenUserFiles.empty());
  }
}

TEST_F(CommandLineTest, LongOptionsAreFoundOnlyBeforeTheEndOfOptions) {
  struct Row {
    std::vector<std::string> words;
    const char* unknown;  // nullptr: none
    bool version;
  };
  const Row rows[] = {
      {{"--version"}, nullptr, true},        {{"/S", "--version", "}x"}, nullptr, true},
      {{"--", "--version"}, nullptr, false}, {{"--verison", "--version"}, "--verison", true},
      {{"--help", "--x"}, "--x", false},     {{"-", "-R3", "-etc", "--"}, nullptr, false},
      {{"--", "--", "--x"}, nullptr, false}, {{"--settings=1"}, "--settings=1", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.words.front() + " ... " + row.words.back());
    const std::optional<std::string> unknown = unknownLongOption(row.words);
    EXPECT_EQ(unknown.has_value(), row.unknown != nullptr);
    if (unknown && row.unknown != nullptr) {
      EXPECT_EQ(*unknown, row.unknown);
    }
    EXPECT_EQ(versionAsked(row.words), row.version);
  }
}

// After "--" every word is a path or a device: never an option group or a long option, and a word
// beginning with "/" is a host path on C:.
TEST_F(CommandLineTest, TheEndOfOptionsMakesEveryLaterWordAPathOrADevice) {
  using Kind = Argument::Kind;
  struct Row {
    std::vector<std::string> words;
    std::vector<Kind> kinds;
    const char* lastText;
  };
  const Row rows[] = {
      {{"--"}, {}, nullptr},
      {{"/S", "--", "-R3"}, {Kind::Options, Kind::Path}, "-R3"},
      {{"--", "--help"}, {Kind::Path}, "--help"},
      {{"--", "--"}, {Kind::Path}, "--"},
      {{"--", "/S"}, {Kind::Path}, "C:/S"},
      {{"--", "sub", "}out"}, {Kind::Path, Kind::Device}, "out"},
      {{"--settings", "--version", "--help"}, {Kind::ShowSettings, Kind::Version, Kind::Help}, "--help"},
      {{"-", "-etc"}, {Kind::Options, Kind::Options}, "-etc"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.words.front() + " ... " + row.words.back());
    const std::vector<Argument> arguments = readCommandLine(row.words);
    std::vector<Kind> kinds;
    for (const Argument& argument : arguments) kinds.push_back(argument.kind);
    EXPECT_EQ(kinds, row.kinds);
    if (row.lastText != nullptr && !arguments.empty()) {
      EXPECT_EQ(arguments.back().text, row.lastText);
    }
  }
}

// A name typed as the host has it lists that entry alone, whether it is typed relative to the
// working directory or as a host path; its alias shares its basis with another name's.
TEST_F(CommandLineTest, AnExactHostNameListsThatEntryAlone) {
  struct File {
    const char* alias;
    const char* hostName;
    int64_t size;
  };
  const File files[] = {{"MAKEFILE", "Makefile", 912},
                        {"MAKEFILE.BAK", "MAKEFILE.BAK", 77},
                        {"LONGNA~1.TXT", "Long Name File.txt", 123},
                        {"LONGNA~2.TXT", "Long Name Folder.txt", 4567}};
  for (const File& f : files) {
    pc.addFile(std::string("C:\\WORK\\") + f.alias, f.size);
    pc.setHostName(std::string("C:\\WORK\\") + f.alias, f.hostName);
  }
  struct Row {
    const char* typed;
    const char* spec;
    const char* used;  // one file of this size
  };
  const Row rows[] = {
      {"Makefile", "MAKEFILE.", "912"},
      {"/WORK/Makefile", "MAKEFILE.", "912"},
      {"Long Name File.txt", "LONGNA~1.TXT", "123"},
      {"Long Name Folder.txt", "LONGNA~2.TXT", "4,567"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.typed);
    freshRun();
    pc.reports.clear();
    EXPECT_EQ(runWith({r.typed, "}out"}), 0);
    const std::string& report = pc.reports["out"];
    EXPECT_NE(report.find(" FileSpec  is  (" + std::string(r.spec) + ")\r\n"), std::string::npos) << report;
    const std::string used = " Bytes used in     1    Files";
    EXPECT_NE(report.find(used + std::string(16 - std::string_view(r.used).size(), ' ') + r.used + "\r\n"),
              std::string::npos)
        << report;
  }
}

}  // namespace
}  // namespace dirka
