// Drives mapped onto the host file system, on directories made for the test.

#include "platform/host/files/host_drives.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>

#include "platform/platform.h"

namespace dirka {
namespace {

namespace fs = std::filesystem;

// Each test gets its own host tree with x, x/sub and y below root, and builds the drives it needs
// with make(). Tests that call make() in a loop share the one tree.
class HostDrivesTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Lower-case letters and digits only, so that every name is a short name as it stands.
    std::random_device random;
    const char* digits = "0123456789abcdef";
    // create_directory returns false for a name already taken, so a clash draws another name.
    // After 20 clashes root is still empty and the assertion below ends the test before anything
    // is made at the host root. A name is "dk" and six digits, eight characters in all, which fits
    // a DOS name without an alias.
    for (int attempt = 0; attempt < 20 && root.empty(); ++attempt) {
      std::string name = "dk";
      for (int i = 0; i < 6; ++i) name += digits[random() % 16];
      const fs::path candidate = fs::temp_directory_path() / name;
      if (fs::create_directory(candidate)) root = candidate.string();
    }
    ASSERT_FALSE(root.empty());
    fs::create_directories(root + "/x/sub");
    fs::create_directories(root + "/y");
  }
  void TearDown() override {
    // The installed platform points into the drives member, so it is replaced before that member
    // goes away.
    installPlatform(Platform{});
    fs::remove_all(root);
  }

  /// Makes the drives and installs them, since path expansion asks the installed drives.
  HostDrives& make(const std::string& map, const std::string& workingDirectory) {
    // emplace destroys the drives of an earlier call, so a reference returned by that call must
    // not be used after this line.
    drives.emplace(map.c_str(), workingDirectory);
    Platform platform;
    platform.drives = &*drives;
    installPlatform(platform);
    return *drives;
  }
  // The path comes without drive letter or leading backslash, as in "X\SUB", and is empty at the
  // root of the drive. An error is reported as a failed expectation, and the test goes on.
  std::string currentOf(int drive) const {
    const Result<std::string> path = drives->currentDirectory(drive);
    EXPECT_EQ(errorNumber(path.status()), 0);
    return path.value();
  }

  // Drive numbers count from 0 for A, so C is 2 and G is 6.
  static constexpr int C = 2, D = 3, E = 4, F = 5, G = 6;
  std::string root;
  std::optional<HostDrives> drives;
};

TEST_F(HostDrivesTest, MappedDrivesAndTheirCurrentDirectories) {
  // The working directory lies below the root of D, so D becomes the current drive and the rest of
  // the path, sub, its current directory. E has no part in it and starts at its root.
  HostDrives& d = make("D=" + root + "/x;E=" + root + "/y", root + "/x/sub");
  EXPECT_EQ(d.currentDrive(), D);
  EXPECT_EQ(currentOf(D), "SUB");
  EXPECT_EQ(currentOf(E), "");
  EXPECT_EQ(d.currentHostDirectory(), root + "/x/sub");

  // Each drive remembers its own directory: selecting E moves the host directory to the root of E,
  // while D still stands in SUB.
  d.selectDrive(E);
  EXPECT_EQ(d.currentDrive(), E);
  EXPECT_EQ(d.currentHostDirectory(), root + "/y");
  EXPECT_EQ(currentOf(D), "SUB");
}

TEST_F(HostDrivesTest, DriveCIsTheHostRoot) {
  // With no mapping the working directory can only belong to C, whose root is the host's "/".
  HostDrives& d = make("", root + "/x/sub");
  EXPECT_EQ(d.currentDrive(), C);
  EXPECT_EQ(errorNumber(d.changeDirectory("C:\\")), 0);
  EXPECT_EQ(currentOf(C), "");
  EXPECT_EQ(d.currentHostDirectory(), "/");
}

// A good entry for G follows each bad one, so the reader has to skip the bad entry and carry on.
// For "drive C" the entry is well formed, but C must stay at the host root, which the last check
// of the loop shows.
TEST_F(HostDrivesTest, MalformedMapEntriesAreIgnored) {
  struct Case {
    const char* name;
    std::string map;
  };
  const std::vector<Case> cases = {
      {"empty", ""},
      {"separators only", ";;;"},
      {"no root", "D="},
      {"no equals sign", "D" + root},
      {"no letter", "=" + root},
      {"two letters", "DD=" + root},
      {"a digit", "1=" + root},
      {"a relative root", "D=x/y"},
      {"a stray equals sign", ";=;D;=/"},
      {"drive C", "C=" + root + "/x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostDrives& d = make(c.map + ";G=" + root + "/y", "/");
    EXPECT_EQ(d.currentDrive(), C);
    for (int drive = 0; drive < 26; ++drive) {
      // 15 is the DOS error for an invalid drive. Only C and G may answer, so a bad entry must not
      // leave a drive behind under any letter.
      const int expected = (drive == C || drive == G) ? 0 : 15;
      EXPECT_EQ(errorNumber(d.currentDirectory(drive).status()), expected)
          << "drive " << static_cast<char>('A' + drive);
    }
    // Changing the directory on G does not select G. C is still current, which is why the host
    // directory below is "/".
    EXPECT_EQ(errorNumber(d.changeDirectory("G:\\")), 0);
    EXPECT_EQ(errorNumber(d.changeDirectory("C:\\")), 0);
    EXPECT_EQ(d.currentHostDirectory(), "/");
  }
}

TEST_F(HostDrivesTest, LowerCaseLettersAndTrailingSlashesAreAccepted) {
  // The slash at the end of D's root must not disturb the match: x/sub under root "x/" is still
  // SUB.
  HostDrives& d = make("d=" + root + "/x/;e=" + root + "/y", root + "/x/sub");
  EXPECT_EQ(d.currentDrive(), D);
  EXPECT_EQ(currentOf(D), "SUB");
  EXPECT_EQ(errorNumber(d.changeDirectory("e:\\")), 0);
  d.selectDrive(E);
  EXPECT_EQ(d.currentHostDirectory(), root + "/y");
}

TEST_F(HostDrivesTest, TheCurrentDriveHasTheLongestRootThatIsAPrefix) {
  struct Case {
    const char* name;
    std::string workingDirectory;
    int drive;
    std::string current;
  };
  // Both roots are prefixes of root/x/sub. The longer one, root/x, wins and leaves "sub", though E
  // stands first in the map and after D in the alphabet. The name root + "xy" begins with the
  // letters of root but goes on within the same component, so it is not under it and falls to C.
  const std::vector<Case> cases = {
      {"inside the deeper root", root + "/x/sub", E, "SUB"},
      {"the deeper root itself", root + "/x", E, ""},
      {"only under the shallower root", root + "/y", D, "Y"},
      {"a name that only starts like a root", root + "xy", C, ""},
      {"outside every mapped root", "/", C, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostDrives& d = make("E=" + root + "/x;D=" + root, c.workingDirectory);
    EXPECT_EQ(d.currentDrive(), c.drive);
    // On C the current directory would be the whole path from the host root, which depends on
    // where the temporary directory lies, so only the drive is checked there.
    if (c.drive != C) {
      EXPECT_EQ(currentOf(c.drive), c.current);
    }
  }
}

TEST_F(HostDrivesTest, ChangingDirectoriesOnAMappedDrive) {
  HostDrives& d = make("D=" + root, "/");
  // A path with a drive letter moves that drive's own directory and leaves the current drive as it
  // was, here C.
  EXPECT_EQ(errorNumber(d.changeDirectory("D:\\X\\SUB")), 0);
  EXPECT_EQ(currentOf(D), "X\\SUB");
  EXPECT_EQ(d.currentDrive(), C);
  d.selectDrive(D);
  EXPECT_EQ(d.currentHostDirectory(), root + "/x/sub");
  // Without a letter the path is taken on the current drive and from its current directory, so
  // ".." leads from X\SUB to X.
  EXPECT_EQ(errorNumber(d.changeDirectory("..")), 0);
  EXPECT_EQ(currentOf(D), "X");
  EXPECT_EQ(errorNumber(d.changeDirectory("D:/Y")), 0);
  EXPECT_EQ(currentOf(D), "Y");
  // 3 is path not found. A failed change must leave the drive where it was, in Y.
  EXPECT_EQ(errorNumber(d.changeDirectory("D:\\NOPE")), 3);
  EXPECT_EQ(currentOf(D), "Y");
}

TEST_F(HostDrivesTest, AFileIsNoDirectoryToChangeInto) {
  std::ofstream(root + "/x/plain").put('x');
  HostDrives& d = make("D=" + root, "/");
  EXPECT_EQ(errorNumber(d.changeDirectory("D:\\X")), 0);
  // Only a failure is asked for here, not a certain error number, and the drive must stay in X.
  EXPECT_NE(errorNumber(d.changeDirectory("D:\\X\\PLAIN")), 0);
  EXPECT_EQ(currentOf(D), "X");
}

TEST_F(HostDrivesTest, AMissingMappedRootIsPathNotFound) {
  HostDrives& d = make("D=" + root + "/missing", "/");
  // A drive whose root does not exist can still be selected; the error appears only when a
  // directory on it is asked for.
  d.selectDrive(D);
  EXPECT_EQ(d.currentDrive(), D);
  EXPECT_EQ(errorNumber(d.changeDirectory("D:\\")), 3);
  EXPECT_EQ(errorNumber(d.changeDirectory("D:\\X")), 3);
}

TEST_F(HostDrivesTest, AnUnmappedLetterIsAnInvalidDrive) {
  HostDrives& d = make("D=" + root, "/");
  EXPECT_EQ(errorNumber(d.changeDirectory("Q:\\")), 15);
  EXPECT_EQ(errorNumber(d.changeDirectory("q:\\x")), 15);
  // 16 is Q, counted from 0 for A. Selecting it has no effect and reports nothing, so C stays
  // current.
  EXPECT_EQ(errorNumber(d.currentDirectory(16).status()), 15);
  d.selectDrive(16);
  EXPECT_EQ(d.currentDrive(), C);
  // A failed lookup still has a value, the empty string, so callers must look at the status to
  // tell failure from a path.
  const Result<std::string> host = d.hostPathOf("Q:\\");
  EXPECT_EQ(host.value(), "");
  EXPECT_EQ(errorNumber(host.status()), 15);
}

}  // namespace
}  // namespace dirka

namespace dirka {
namespace {

TEST_F(HostDrivesTest, CurrentDirectoryKeepsItsHostDirectoryWhenSiblingsShiftItsAlias) {
  // "long directory b" is LONGDI~1 at start-up; a sibling that sorts before it, made later, would
  // take that alias if the current directory's aliases were worked out again.
  fs::create_directories(root + "/long directory b/inner");
  HostDrives& d = make("D=" + root, root + "/long directory b");
  const std::string before = currentOf(D);
  EXPECT_EQ(before, "LONGDI~1");
  fs::create_directories(root + "/long directory a");
  // "long directory a" now sorts first, so a fresh count would give it LONGDI~1 and lead to the
  // wrong directory, one without INNER. The alias the program was given before must still lead to
  // b.
  EXPECT_EQ(errorNumber(d.changeDirectory("D:\\LONGDI~1\\INNER")), 0);
  EXPECT_EQ(d.currentHostDirectory(), root + "/long directory b/inner");
  // The old alias must also hold after moving down into INNER, since the user may type the path
  // shown earlier.
  EXPECT_EQ(errorNumber(d.changeDirectory("D:\\" + before)), 0);
  EXPECT_EQ(d.currentHostDirectory(), root + "/long directory b");
}

}  // namespace
}  // namespace dirka

namespace dirka {
namespace {

TEST_F(HostDrivesTest, APathComponentIsResolvedToADirectoryNotToAFileOfTheSameName) {
  // "Foo" comes first in byte order, but it is a file; the directory "foo" is meant.
  { std::ofstream(root + "/Foo") << "x"; }
  fs::create_directories(root + "/foo");
  HostDrives& d = make("D=" + root, root);
  EXPECT_EQ(errorNumber(d.changeDirectory("D:\\FOO")), 0);
  EXPECT_EQ(d.currentHostDirectory(), root + "/foo");
}

}  // namespace
}  // namespace dirka

namespace dirka {
namespace {

// A typed name arrives in code page 437 (converted from UTF-8) and upper-cased as DOS does; it
// still finds the UTF-8 host directory, as does its short alias.
TEST_F(HostDrivesTest, AccentedComponentsResolveIgnoringCase) {
  fs::create_directories(root + "/caf\xc3\xa9");
  HostDrives& d = make("D=" + root, root);
  // In code page 437 byte 0x90 is the capital and 0x82 the small e with acute, which UTF-8 writes
  // as C3 A9. Both spellings must reach the one directory.
  for (const char* typed : {"D:\\CAF\x90", "D:\\caf\x82"}) {
    SCOPED_TRACE(typed);
    ASSERT_EQ(errorNumber(d.changeDirectory(typed)), 0);
    EXPECT_EQ(d.currentHostDirectory(), root + "/caf\xc3\xa9");
    // Back to the root, so that the second spelling does not start inside the directory it looks
    // for.
    ASSERT_EQ(errorNumber(d.changeDirectory("D:\\")), 0);
  }
}

// The command line asks what an absolute host path names; links are followed, so a link to a
// directory lists that directory.
TEST_F(HostDrivesTest, HostPathKinds) {
  std::ofstream(root + "/x/file.txt") << "abc";
  fs::create_directory_symlink(root + "/y", root + "/to-y");
  fs::create_symlink(root + "/nowhere", root + "/dangling");
  const HostDrives& d = make("", root);
  struct Case {
    std::string path;
    HostPathKind kind;
  };
  // Names are compared by their exact bytes, so /X does not find /x, and a pattern is not
  // expanded. A link to nothing is Missing because the link is followed, and a slash after a file
  // name asks for a directory that is not there.
  const Case cases[] = {
      {"/", HostPathKind::Directory},
      {root, HostPathKind::Directory},
      {root + "/x/", HostPathKind::Directory},
      {root + "/x/file.txt", HostPathKind::File},
      {root + "/to-y", HostPathKind::Directory},
      {root + "/dangling", HostPathKind::Missing},
      {root + "/X", HostPathKind::Missing},
      {root + "/x/*.TXT", HostPathKind::Missing},
      {root + "/x/file.txt/", HostPathKind::Missing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(d.hostPathKind(c.path), c.kind);
  }
}

// A last component typed as a host name finds its entry by those exact bytes, with the alias the
// directory search gives it: tails among names that share a basis, and among case twins.
TEST_F(HostDrivesTest, EntriesFoundByTheirExactHostNames) {
  for (const char* name :
       {"Makefile", "MAKEFILE.BAK", "Long Name File.txt", "Long Name Folder.txt", "README", "Readme"}) {
    std::ofstream(root + "/x/" + name) << "abc";
  }
  fs::create_directory_symlink(root + "/y", root + "/x/to-y");
  fs::create_symlink(root + "/nowhere", root + "/x/dangling");
  const HostDrives& d = make("", "/");
  std::string dosRoot = "C:" + root;
  // Upper-casing and turning the slashes makes a DOS path of root only because the fixture chose a
  // name that is its own alias. A long component would need its tail.
  for (char& c : dosRoot)
    c = c == '/' ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  struct Case {
    const char* name;
    HostPathKind kind;
    const char* alias;
  };
  // README and Readme share one basis: README comes first in byte order and keeps the plain name,
  // Readme gets README~1. The two long names both shorten to LONGNA, so they are told apart by ~1
  // and ~2. A dangling link is an entry of the directory and counts as a File here, unlike in
  // hostPathKind. The last five are no host names in this directory: other case, an alias, "..",
  // and nothing.
  const Case cases[] = {
      {"Makefile", HostPathKind::File, "MAKEFILE"},
      {"MAKEFILE.BAK", HostPathKind::File, "MAKEFILE.BAK"},
      {"Long Name File.txt", HostPathKind::File, "LONGNA~1.TXT"},
      {"Long Name Folder.txt", HostPathKind::File, "LONGNA~2.TXT"},
      {"README", HostPathKind::File, "README"},
      {"Readme", HostPathKind::File, "README~1"},
      {"sub", HostPathKind::Directory, "SUB"},
      {"to-y", HostPathKind::Directory, "TO-Y"},
      {"dangling", HostPathKind::File, "DANGLING"},
      {"makefile", HostPathKind::Missing, ""},
      {"SUB", HostPathKind::Missing, ""},
      {"LONGNA~1.TXT", HostPathKind::Missing, ""},
      {"..", HostPathKind::Missing, ""},
      {"", HostPathKind::Missing, ""},
  };
  // Three spellings of one directory, in other case, with a closing backslash and by way of "..",
  // must give the same entries.
  for (const char* directory : {"\\X", "\\x\\", "\\X\\SUB\\.."}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(directory) + " " + c.name);
      const NamedEntry entry = d.entryNamed(dosRoot + directory, c.name);
      EXPECT_EQ(entry.kind, c.kind);
      EXPECT_EQ(entry.alias, c.alias);
    }
  }
  // A directory that is not there and a letter without a drive both give Missing, with no separate
  // error.
  EXPECT_EQ(d.entryNamed(dosRoot + "\\MISSING", "Makefile").kind, HostPathKind::Missing);
  EXPECT_EQ(d.entryNamed("Q:\\", "Makefile").kind, HostPathKind::Missing);
}

}  // namespace
}  // namespace dirka
