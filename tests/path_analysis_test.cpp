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

}  // namespace
}  // namespace dirka
