#include "dirdata/path_analysis.h"

#include <gtest/gtest.h>

#include "support/pc_fixture.h"

namespace dirka {
namespace {

struct PathCase {
  const char* argument;
  const char* targetDirectory;
  const char* fileSpec;
  const char* displayPath;
  bool filterOn;
  bool nameOnly;  // checked only while the filter is on
  const char* patternText;
};

// Current drive C, current directory \WORK.
const PathCase PathCases[] = {
    {"", "C:\\WORK", "*.*", "C:\\WORK\\*.*", false, false, ""},
    {"sub", "C:\\WORK\\SUB", "*.*", "C:\\WORK\\SUB\\*.*", false, false, ""},
    {"\\", "C:\\", "*.*", "C:\\*.*", false, false, ""},
    {"*.BAK", "C:\\WORK", "*.BAK", "C:\\WORK\\*.BAK", false, false, ""},
    {"DOC*", "C:\\WORK", "DOC*.*", "C:\\WORK\\DOC*", false, false, ""},
    {"AB*.C*", "C:\\WORK", "AB*.C*", "C:\\WORK\\AB*.C*", false, false, ""},
    {"*ABC*", "C:\\WORK", "*ABC*.*", "C:\\WORK\\*ABC*", true, true, "ABC"},
    {"*ABC*.TXT", "C:\\WORK", "*ABC*.TXT", "C:\\WORK\\*ABC*.TXT", true, true, "ABC"},
    {"*X*.*", "C:\\WORK", "*X*.*", "C:\\WORK\\*X*.*", true, true, "X"},
    {"*AB.C*", "C:\\WORK", "*AB.C*", "C:\\WORK\\*AB.C*", true, false, "AB.C"},
    {"*TEXT", "C:\\WORK", "*TEXT.*", "C:\\WORK\\*TEXT", true, false, "TEXT."},
    {"X*Y", "C:\\WORK", "X*Y.*", "C:\\WORK\\X*Y", true, false, "XY."},
    {"A*TEXT*", "C:\\WORK", "A*TEXT*.*", "C:\\WORK\\A*TEXT*", true, true, "ATEXT"},
    {"*A*B*", "C:\\WORK", "*A*B*.*", "C:\\WORK\\*A*B*", true, true, "AB*"},
    {"**.*", "C:\\WORK", "**.*", "C:\\WORK\\**.*", true, true, ""},
    {"*LONGTEXTHERE*", "C:\\WORK", "*LONGTEX.*", "C:\\WORK\\*LONGTEX", true, false, "LONGTEX."},
    {"MY.DIR", "C:\\WORK", "MY.DIR", "C:\\WORK\\MY.DIR", false, false, ""},
    {"MY.DIR\\", "C:\\WORK\\MY.DIR", "*.*", "C:\\WORK\\MY.DIR\\*.*", false, false, ""},
    {"A?C", "C:\\WORK\\A?C", "*.*", "C:\\WORK\\A?C\\*.*", false, false, ""},
    // Beyond the table: lower case, "/" separators, "..", a bare drive and a spec at a root.
    {"*abc*", "C:\\WORK", "*ABC*.*", "C:\\WORK\\*ABC*", true, true, "ABC"},
    {"../old/*.txt", "C:\\OLD", "*.TXT", "C:\\OLD\\*.TXT", false, false, ""},
    {"c:", "C:\\WORK", "*.*", "C:\\WORK\\*.*", false, false, ""},
    {"\\*.SYS", "C:\\", "*.SYS", "C:\\*.SYS", false, false, ""},
    {"sub\\", "C:\\WORK\\SUB", "*.*", "C:\\WORK\\SUB\\*.*", false, false, ""},
    {".*", "C:\\WORK", ".*", "C:\\WORK\\.*", false, false, ""},
};

class PathAnalysisTest : public PcTest {
protected:
  void SetUp() override {
    PcTest::SetUp();
    pc.setCurrent('C', "WORK");
  }
  void analyse(const std::string& argument) { analysePath(run.path, argument); }
};

TEST_F(PathAnalysisTest, ExampleTable) {
  for (const PathCase& row : PathCases) {
    SCOPED_TRACE(std::string("argument \"") + row.argument + "\"");
    run.path.patternText = "unchanged";
    analyse(row.argument);
    EXPECT_EQ(run.path.targetDirectory, row.targetDirectory);
    EXPECT_EQ(run.path.fileSpec, row.fileSpec);
    EXPECT_EQ(run.path.displayPath, row.displayPath);
    EXPECT_EQ(run.path.patternFilterOn, row.filterOn);
    if (row.filterOn) {
      EXPECT_EQ(run.path.patternNameOnly, row.nameOnly);
      EXPECT_EQ(run.path.patternText, row.patternText);
    } else {
      EXPECT_EQ(run.path.patternText, "unchanged") << "the pattern text is kept while the filter is off";
    }
  }
}

TEST_F(PathAnalysisTest, DirectoryArgumentGetsTrailingBackslashInExpandedPath) {
  analyse("sub");
  EXPECT_EQ(run.path.expandedPath, "C:\\WORK\\SUB\\");
  EXPECT_EQ(run.path.specName, "*");
  EXPECT_EQ(run.path.specExt, ".*");
  analyse("*.BAK");
  EXPECT_EQ(run.path.expandedPath, "C:\\WORK\\*.BAK");
  EXPECT_EQ(run.path.specName, "*");
  EXPECT_EQ(run.path.specExt, ".BAK");
}

TEST_F(PathAnalysisTest, LaterCallReplacesEveryResult) {
  analyse("*ABC*");
  analyse("sub");
  EXPECT_FALSE(run.path.patternFilterOn);
  EXPECT_EQ(run.path.targetDirectory, "C:\\WORK\\SUB");
  EXPECT_EQ(run.path.patternText, "ABC");
}

// Only the last component decides whether a name is a directory: a dot in the current directory or
// in a typed ancestor leaves a plain name a directory, and a dot in the name itself keeps it a spec.
TEST_F(PathAnalysisTest, DotsAboveTheLastComponentDoNotMakeASpec) {
  struct Case {
    const char* current;
    const char* argument;
    const char* expanded;
  };
  const Case cases[] = {
      {"FIRST.LAST", "sub", "C:\\FIRST.LAST\\SUB\\"},
      {"FIRST.LAST", "", "C:\\FIRST.LAST\\"},
      {".CONFIG", "sub", "C:\\.CONFIG\\SUB\\"},
      {"WORK", "V1.0\\sub", "C:\\WORK\\V1.0\\SUB\\"},
      {"FIRST.LAST", "MY.DIR", "C:\\FIRST.LAST\\MY.DIR"},
      {"A*B", "sub", "C:\\A*B\\SUB\\"},
      {"FIRST.LAST", "..", "C:\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.current) + " " + c.argument);
    pc.setCurrent('C', c.current);
    analyse(c.argument);
    EXPECT_EQ(run.path.expandedPath, c.expanded);
  }
  pc.setCurrent('C', "FIRST.LAST");
  analyse("sub");
  EXPECT_EQ(run.path.targetDirectory, "C:\\FIRST.LAST\\SUB");
  EXPECT_EQ(run.path.fileSpec, "*.*");
}

// A deep host directory gives an expanded path past the DOS bounds; the directory to list must
// stay whole, or the run would list one of its ancestors or a directory with a shorter name.
TEST_F(PathAnalysisTest, LongDirectoryIsNeverCut) {
  const std::string deep = "PROJECTS\\CLIENTS\\NORTHWIND\\ARCHIVE\\REPORTS\\QUARTERLY\\SUMMARIES";
  pc.setCurrent('C', deep);
  analyse("MONTHLY-FIGURES\\*.TXT");
  const std::string directory = "C:\\" + deep + "\\MONTHLY-FIGURES";
  ASSERT_GT(directory.size(), 67u);
  EXPECT_EQ(run.path.targetDirectory, directory);
  EXPECT_EQ(run.path.expandedPath, directory + "\\*.TXT");
  EXPECT_EQ(run.path.fileSpec, "*.TXT");
  EXPECT_EQ(run.path.displayPath, (directory + "\\*.TXT").substr(0, 64));
}

// A last component typed as the exact host name of an entry stands for that entry: a file becomes
// the spec of its alias alone (a dot closes an alias without an extension, so that MAKEFILE.BAK is
// not listed with MAKEFILE and the name is not taken for a directory), and so does a directory typed
// with a dot. A directory typed without a dot, a name in other letters, a wildcard or a trailing
// separator keep the analysis as it is.
TEST_F(PathAnalysisTest, AnExactHostNameSelectsItsEntry) {
  struct Entry {
    const char* path;
    const char* hostName;
    bool directory;
  };
  const Entry entries[] = {
      {"C:\\WORK", "WORK", true},
      {"C:\\WORK\\MAKEFILE", "Makefile", false},
      {"C:\\WORK\\MAKEFILE.BAK", "MAKEFILE.BAK", false},
      {"C:\\WORK\\LONGNA~1.TXT", "Long Name File.txt", false},
      {"C:\\WORK\\LONGNA~2.TXT", "Long Name Folder.txt", false},
      {"C:\\WORK\\SUB", "sub", true},
      {"C:\\WORK\\SUB\\MAKEFILE", "Makefile", false},
      {"C:\\WORK\\LONGDI~1.NAM", "Long.Dir.Name", true},
      {"C:\\WORK\\PLAIN", "Plain", true},
  };
  for (const Entry& e : entries) {
    if (e.directory) {
      pc.addDirectory(e.path);
    } else {
      pc.addFile(e.path, 10);
    }
    pc.setHostName(e.path, e.hostName);
  }
  struct Case {
    const char* typed;
    const char* expanded;
    const char* fileSpec;
    const char* displayPath;
  };
  const Case cases[] = {
      {"Makefile", "C:\\WORK\\MAKEFILE.", "MAKEFILE.", "C:\\WORK\\MAKEFILE."},
      {"sub/Makefile", "C:\\WORK\\SUB\\MAKEFILE.", "MAKEFILE.", "C:\\WORK\\SUB\\MAKEFILE."},
      {"C:\\WORK\\sub\\Makefile", "C:\\WORK\\SUB\\MAKEFILE.", "MAKEFILE.", "C:\\WORK\\SUB\\MAKEFILE."},
      {"C:Makefile", "C:\\WORK\\MAKEFILE.", "MAKEFILE.", "C:\\WORK\\MAKEFILE."},
      {"Long Name File.txt", "C:\\WORK\\LONGNA~1.TXT", "LONGNA~1.TXT", "C:\\WORK\\LONGNA~1.TXT"},
      {"Long Name Folder.txt", "C:\\WORK\\LONGNA~2.TXT", "LONGNA~2.TXT", "C:\\WORK\\LONGNA~2.TXT"},
      {"Long.Dir.Name", "C:\\WORK\\LONGDI~1.NAM", "LONGDI~1.NAM", "C:\\WORK\\LONGDI~1.NAM"},
      {"Long.Dir.Name/", "C:\\WORK\\LONG.DIR.NAME\\", "*.*", "C:\\WORK\\LONG.DIR.NAME\\*.*"},
      {"Plain", "C:\\WORK\\PLAIN\\", "*.*", "C:\\WORK\\PLAIN\\*.*"},
      {"sub", "C:\\WORK\\SUB\\", "*.*", "C:\\WORK\\SUB\\*.*"},
      {"makefile", "C:\\WORK\\MAKEFILE\\", "*.*", "C:\\WORK\\MAKEFILE\\*.*"},
      {"Makefile/", "C:\\WORK\\MAKEFILE\\", "*.*", "C:\\WORK\\MAKEFILE\\*.*"},
      {"Makefil?", "C:\\WORK\\MAKEFIL?\\", "*.*", "C:\\WORK\\MAKEFIL?\\*.*"},
      {"Long Name*", "C:\\WORK\\LONG NAME*", "LONG NAM.*", "C:\\WORK\\LONG NAM"},
      {"sub/..", "C:\\WORK\\", "*.*", "C:\\WORK\\*.*"},
      {"Missing", "C:\\WORK\\MISSING\\", "*.*", "C:\\WORK\\MISSING\\*.*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    analysePath(run.path, c.typed, c.typed);
    EXPECT_EQ(run.path.expandedPath, c.expanded);
    EXPECT_EQ(run.path.fileSpec, c.fileSpec);
    EXPECT_EQ(run.path.displayPath, c.displayPath);
  }
}

// Where no host name matches, the typed words change nothing.
TEST_F(PathAnalysisTest, TheTableStaysTheSameWithTheTypedWords) {
  for (const PathCase& row : PathCases) {
    SCOPED_TRACE(std::string("argument \"") + row.argument + "\"");
    analyse(row.argument);
    const PathAnalysis plain = run.path;
    analysePath(run.path, row.argument, row.argument);
    EXPECT_EQ(run.path.expandedPath, plain.expandedPath);
    EXPECT_EQ(run.path.fileSpec, plain.fileSpec);
    EXPECT_EQ(run.path.displayPath, plain.displayPath);
  }
}

}  // namespace
}  // namespace dirka
