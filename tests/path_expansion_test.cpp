/*
 * Checks that expandPath makes a typed path absolute and upper case, starting from the current
 * directory of the drive it names.
 */
#include "platform/path_expansion.h"

#include <gtest/gtest.h>

#include "support/pc_fixture.h"

namespace dirka {
namespace {

class PathExpansionTest : public PcTest {};

TEST_F(PathExpansionTest, ExpandsAgainstTheCurrentDriveAndDirectory) {
  pc.addDrive('A');
  pc.addDrive('D');
  pc.setCurrent('D', "DATA\\OLD");
  pc.setCurrent('C', "WORK");
  struct Row {
    const char* path;
    const char* expanded;
  };
  // "d:new" starts in D's own directory although C is current, ".." stops at the root, and the
  // \xe9 bytes keep their value.
  const Row rows[] = {
      {"", "C:\\WORK\\"},
      {"sub", "C:\\WORK\\SUB"},
      {"..\\x", "C:\\X"},
      {"a:", "A:\\"},
      {"\\", "C:\\"},
      {"d:new", "D:\\DATA\\OLD\\NEW"},
      {"d:..\\..\\..\\..", "D:\\"},
      {"./a/./b/../c", "C:\\WORK\\A\\C"},
      {"c:/Tmp/*.txt", "C:\\TMP\\*.TXT"},
      {"sub\\", "C:\\WORK\\SUB\\"},
      {"\xe9t\xe9", "C:\\WORK\\\xe9T\xe9"},
      {"A?C", "C:\\WORK\\A?C"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    EXPECT_EQ(expandPath(row.path), row.expanded);
  }
}

}  // namespace
}  // namespace dirka
