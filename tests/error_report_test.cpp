// The error report: its texts, its lines on the screen, the directories it restores and its exit code.

#include "app/error_report.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "core/directories.h"
#include "core/settings.h"
#include "dirdata/path_analysis.h"
#include "platform/platform.h"
#include "support/pc_fixture.h"

namespace dirka {
namespace {

std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

class ErrorReportTest : public PcTest {
protected:
  // The program starts with the cursor in column 1 of the row below the prompt (row 1).
  void SetUp() override {
    PcTest::SetUp();
    pc.console.moveCursor(1, 2);
  }
  void freshPc() {
    freshRun();
    pc = MemoryPc();
    pc.install();
    pc.console.moveCursor(1, 2);
  }
  // Three empty lines from the cursor's row, the error number, the text and path, the halt line,
  // two empty lines and the hint at the help screen.
  void expectReport(int code, const std::string& text, const std::string& name = "DIRKA.EXE") {
    for (int y : {1, 2, 3, 4, 8, 9, 11}) {
      SCOPED_TRACE(y);
      EXPECT_EQ(trimmed(row(y)), "");
    }
    EXPECT_EQ(trimmed(row(5)), " Error # " + std::to_string(code));
    EXPECT_EQ(trimmed(row(6)), trimmed(" " + text + run.path.expandedPath));
    EXPECT_EQ(trimmed(row(7)), " Program halted");
    EXPECT_EQ(row(10), " Type " + name + "/?  or " + name + " -?  for HELP SCREEN " +
                           std::string(80 - 34 - 2 * name.size(), ' '));
  }
};

TEST(ErrorTexts, EachNumberHasItsExactText) {
  struct Case {
    int code;
    std::string text;
  };
  const Case cases[] = {
      {3, "Path not found -   "},   {15, "Invalid drive  -   "},    {100, "Disk read error -  "},
      {152, "Drive not ready -  "}, {161, "Device read fault -"},   {162, "Hardware failure - "},
      {300, "Printer fault - "},    {200, "Invalid option (Sort)"}, {2, "Undefined error - "},
      {5, "Undefined error - "},    {0, "Undefined error - "},      {301, "Undefined error - "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(errorText(dosError(c.code)), c.text);
  }
}

TEST_F(ErrorReportTest, MissingDirectoryShowsPathNotFoundAndRestoresTheDirectories) {
  pc.addDirectory("C:\\WORK");
  pc.addDrive('D');
  pc.addDirectory("D:\\DATA");
  pc.setCurrent('D', "DATA");
  pc.setCurrent('C', "WORK");

  EXPECT_EQ(runWith({"D:\\MISSING"}), exitCode(ExitStatus::ErrorReport));

  EXPECT_EQ(errorNumber(run.errorCode), 3);
  EXPECT_EQ(run.path.expandedPath.rfind("D:\\MISSING", 0), 0u);
  expectReport(3, "Path not found -   ");
  EXPECT_EQ(getCurrentDirectory(), "C:\\WORK");
  EXPECT_EQ(drives().currentDirectory(3).value(), "DATA");
}

TEST_F(ErrorReportTest, UnmappedDriveShowsInvalidDriveAndStaysWhereItStarted) {
  pc.addDirectory("C:\\WORK");
  pc.setCurrent('C', "WORK");

  EXPECT_EQ(runWith({"Q:\\X"}), exitCode(ExitStatus::ErrorReport));

  expectReport(15, "Invalid drive  -   ");
  EXPECT_EQ(run.path.expandedPath.rfind("Q:\\X", 0), 0u);
  EXPECT_EQ(getCurrentDirectory(), "C:\\WORK");
}

TEST_F(ErrorReportTest, SortKeyZeroIsFollowedDirectlyByThePath) {
  run.settingsBlock.sortKey = 0;

  EXPECT_EQ(runWith({}), exitCode(ExitStatus::ErrorReport));

  expectReport(200, "Invalid option (Sort)");
  EXPECT_EQ(trimmed(row(6)), " Invalid option (Sort)C:\\");
}

TEST_F(ErrorReportTest, DosErrorsOfTheDirectoryChangeShowTheirTexts) {
  struct Case {
    int error;
    std::string text;
  };
  const Case cases[] = {
      {152, "Drive not ready -  "}, {161, "Device read fault -"}, {162, "Hardware failure - "},
      {100, "Disk read error -  "}, {5, "Undefined error - "},    {999, "Undefined error - "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    freshPc();
    pc.addDirectory("C:\\SUB");
    pc.failChangeDirectory("C:\\SUB", Status(dosError(c.error)));
    EXPECT_EQ(runWith({"C:\\SUB"}), exitCode(ExitStatus::ErrorReport));
    expectReport(c.error, c.text);
  }
}

TEST_F(ErrorReportTest, ReportBeepsFirst) {
  runWith({"C:\\NOPE"});
  ASSERT_GE(pc.console.sounds.size(), 2u);
  const std::vector<SoundEvent> beep(pc.console.sounds.begin(), pc.console.sounds.end());
  EXPECT_NE(std::find(beep.begin(), beep.end(), SoundEvent{SoundEvent::ToneOn, 440}), beep.end());
  EXPECT_NE(std::find(beep.begin(), beep.end(), SoundEvent{SoundEvent::Delay, 100}), beep.end());
}

// The failed run has no report to put in place of the file, so the report is abandoned and the
// file keeps its old contents.
TEST_F(ErrorReportTest, RedirectedReportGetsNothingOfTheErrorAndIsAbandoned) {
  EXPECT_EQ(runWith({"C:\\NOPE", "}R.TXT"}), exitCode(ExitStatus::ErrorReport));

  expectReport(3, "Path not found -   ");
  EXPECT_EQ(pc.reports["R.TXT"], "");
  EXPECT_TRUE(pc.reportAbandoned);
  EXPECT_FALSE(pc.reportClosed);
}

// The hint names a command the shell can run: the whole file name, never cut to a DOS name.
TEST_F(ErrorReportTest, ProgramNameComesFromTheOwnPath) {
  struct Case {
    std::string path;
    std::string name;
  };
  const Case cases[] = {
      {"C:\\TOOLS\\LIST.EXE", "LIST.EXE"},
      {"C:LIST.EXE", "LIST.EXE"},
      {"/usr/local/bin/dirka-across", "dirka-across"},
      {"/opt/x.y/dirka", "dirka"},
      {"C:\\VERYLONGNAME.EXE", "VERYLONGNAME.EXE"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    freshPc();
    pc.exePath = c.path;
    EXPECT_EQ(runWith({"C:\\NOPE"}), exitCode(ExitStatus::ErrorReport));
    expectReport(3, "Path not found -   ", c.name);
  }
}

TEST_F(ErrorReportTest, ControlCharactersOfThePathAreShownAsQuestionMarks) {
  EXPECT_EQ(runWith({std::string("C:\\A\rB\x1b[2J\bC\x7f\tD")}), exitCode(ExitStatus::ErrorReport));

  EXPECT_EQ(row(6).substr(0, 35), " Path not found -   C:\\A?B?[2J?C??D");
  for (int y = 1; y <= 25; ++y) {
    for (char c : row(y)) {
      SCOPED_TRACE(y);
      EXPECT_FALSE(static_cast<unsigned char>(c) < 32 || c == 127);
    }
  }
  EXPECT_EQ(row(7).substr(0, 15), " Program halted");
}

// Off a terminal the report on the screen can pass unseen (dirka x | grep y), so the run's failure
// is also told in one line: the program, the expanded path as host text, and the reason.
TEST_F(ErrorReportTest, EveryReportAlsoGivesOneFailureLine) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int changeError;  // injected for C:\SUB, 0 for none
    std::string line;
  };
  const std::vector<Case> cases = {
      {"missing", {"C:\\NOSUCH"}, 0, "DIRKA.EXE: C:\\NOSUCH\\: path not found"},
      {"unmapped drive", {"Q:\\X"}, 0, "DIRKA.EXE: Q:\\X\\: invalid drive"},
      {"refused", {"C:\\SUB"}, 5, "DIRKA.EXE: C:\\SUB\\: permission denied"},
      {"not ready", {"C:\\SUB"}, 152, "DIRKA.EXE: C:\\SUB\\: drive not ready"},
      {"no words for it", {"C:\\SUB"}, 999, "DIRKA.EXE: C:\\SUB\\: error 999"},
      {"control bytes and code page 437",
       {"C:\\A\x1b[2J\x82"},
       0,
       "DIRKA.EXE: C:\\A?[2J\xc3\x89\\: path not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    freshPc();
    pc.addDirectory("C:\\SUB");
    if (c.changeError != 0) pc.failChangeDirectory("C:\\SUB", Status(dosError(c.changeError)));
    EXPECT_EQ(runWith(c.args), exitCode(ExitStatus::ErrorReport));
    EXPECT_EQ(pc.failureReports, std::vector<std::string>{c.line});
    EXPECT_TRUE(pc.warnings.empty());
  }
  freshPc();
  run.settingsBlock.sortKey = 0;
  EXPECT_EQ(runWith({}), exitCode(ExitStatus::ErrorReport));
  EXPECT_EQ(pc.failureReports,
            std::vector<std::string>{"DIRKA.EXE: C:\\: invalid sort option: the sort key saved in "
                                     "C:\\UTIL\\DIRKA.EXE is 0; choose a sort with DIRKA.EXE /K, or set "
                                     "sortKey in ~/.config/dirka/dirka.conf"});
}

// The errno of a failed change of directory travels with its DOS error to the failure line: the
// host's words say which of its many failures error 5, 4 or 100 stood for; another error keeps
// the DOS words.
TEST_F(ErrorReportTest, TheFailureLineOfAChangeGivesTheHostsWordsForItsErrno) {
  struct Case {
    Status failure;
    std::string reason;
  };
  const Case cases[] = {
      {Status(DosError::DiskReadError, EBADMSG), "bad message"},
      {Status(DosError::AccessDenied, ELOOP), "too many levels of symbolic links"},
      {Status(DosError::TooManyOpenFiles, EMFILE), "too many open files"},
      {Status(DosError::AccessDenied, ENAMETOOLONG), "path too long"},
      {Status(DosError::AccessDenied), "permission denied"},
      {Status(DosError::PathNotFound, ENOENT), "path not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    freshPc();
    pc.addDirectory("C:\\SUB");
    pc.failChangeDirectory("C:\\SUB", c.failure);
    EXPECT_EQ(runWith({"C:\\SUB"}), exitCode(ExitStatus::ErrorReport));
    EXPECT_EQ(run.errorCode, c.failure);
    EXPECT_EQ(pc.failureReports, std::vector<std::string>{"DIRKA.EXE: C:\\SUB\\: " + c.reason});
  }
}

// A report that cannot be opened (a directory, an immutable file) is what failed: the report and
// its line name it, not the listed directory. An error of the listing itself still names the path.
TEST_F(ErrorReportTest, AReportThatCannotBeOpenedIsNamedInsteadOfTheListedPath) {
  pc.nextOpenError = Status(DosError::AccessDenied, EACCES);
  EXPECT_EQ(runWith({"C:\\SUB", "}."}), exitCode(ExitStatus::ErrorReport));
  EXPECT_EQ(row(6).substr(0, 21), " Undefined error - . ");
  EXPECT_EQ(pc.failureReports, std::vector<std::string>{"DIRKA.EXE: .: permission denied"});

  freshPc();
  EXPECT_EQ(runWith({"C:\\NOSUCH", "}R.TXT"}), exitCode(ExitStatus::ErrorReport));
  EXPECT_EQ(pc.failureReports, std::vector<std::string>{"DIRKA.EXE: C:\\NOSUCH\\: path not found"});
}

TEST_F(ErrorReportTest, AListingAndTheHelpScreenGiveNoFailureLine) {
  EXPECT_EQ(runWith({}), 0);
  EXPECT_EQ(runWith({"/?"}), exitCode(ExitStatus::HelpScreen));
  EXPECT_TRUE(pc.failureReports.empty());
}

}  // namespace
}  // namespace dirka
