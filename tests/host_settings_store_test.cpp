// The user's settings file on the host: where it is, how it is read, how it is replaced, and
// when the running executable may be rewritten instead.

#include "platform/host/files/host_settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/fake_process.h"
#include "support/scratch_files.h"

namespace dirka {
namespace {

namespace fs = std::filesystem;

class HostSettingsStoreTest : public ::testing::Test {
protected:
  const ScratchDirectory scratch{"dirka-store-test-"};
  const fs::path home = scratch.path();
  FakeProcess process{""};
};

TEST_F(HostSettingsStoreTest, TheFileLivesUnderAnAbsoluteConfigHomeElseUnderHome) {
  struct Case {
    const char* configHome;
    std::string expected;
  };
  const std::string h = home.string();
  const Case cases[] = {
      {nullptr, h + "/.config/dirka/dirka.conf"},
      {"", h + "/.config/dirka/dirka.conf"},
      {"relative/config", h + "/.config/dirka/dirka.conf"},
      {"/etc/xdg-elsewhere/", "/etc/xdg-elsewhere/dirka/dirka.conf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.configHome == nullptr ? "unset" : c.configHome);
    const HostSettingsStore store(process, c.configHome, (h + "/").c_str());
    EXPECT_EQ(store.userFilePath("dirka"), c.expected);
  }
  const HostSettingsStore store(process, nullptr, h.c_str());
  EXPECT_EQ(store.userFilePath("dirka-across"), h + "/.config/dirka/dirka-across.conf");
  EXPECT_EQ(store.shownPath(h + "/.config/dirka/dirka.conf"), "~/.config/dirka/dirka.conf");
  EXPECT_EQ(store.shownPath(h + "x/dirka.conf"), h + "x/dirka.conf");
  EXPECT_EQ(store.shownPath("/etc/dirka.conf"), "/etc/dirka.conf");
}

TEST_F(HostSettingsStoreTest, SavingMakesPrivateDirectoriesAndReplacesTheFileWhole) {
  HostSettingsStore store(process, nullptr, home.c_str());
  const std::string path = store.userFilePath("dirka");
  EXPECT_EQ(store.readUserFile(path, 100).state, UserFileText::State::Missing);
  ASSERT_EQ(store.writeUserFile(path, "sortKey = 2\n"), Status());
  EXPECT_EQ(readFile(path), "sortKey = 2\n");
  EXPECT_EQ(modeOf(home / ".config") & 0777, 0700u);
  EXPECT_EQ(modeOf(home / ".config/dirka") & 0777, 0700u);
  EXPECT_EQ(modeOf(path), 0600u);

  fs::permissions(path, fs::perms(0640));
  ASSERT_EQ(store.writeUserFile(path, "sortKey = 3\n"), Status());
  EXPECT_EQ(readFile(path), "sortKey = 3\n");
  EXPECT_EQ(modeOf(path), 0640u);  // the user's choice of mode is kept
  EXPECT_EQ(namesIn(home / ".config/dirka"), std::vector<std::string>{"dirka.conf"});

  const UserFileText read = store.readUserFile(path, 100);
  EXPECT_EQ(read.state, UserFileText::State::Read);
  EXPECT_EQ(read.text, "sortKey = 3\n");
  // A long file is read only to one byte past the limit.
  EXPECT_EQ(store.readUserFile(path, 4).text, "sortK");
}

// A save is replaced as the program file is: a copy that a killed save left is removed by the
// next save, and past the file size limit the save fails (rather than the signal ending the run),
// leaving the old file and nothing else.
TEST_F(HostSettingsStoreTest, ASaveRemovesAKilledSavesCopyAndFailsCleanlyPastTheSizeLimit) {
  HostSettingsStore store(process, nullptr, home.c_str());
  const std::string path = store.userFilePath("dirka");
  ASSERT_EQ(store.writeUserFile(path, "sortKey = 2\n"), Status());
  const fs::path stale = home / ".config/dirka/.dirka.conf.dirka-new";
  writeFile(stale, "sortK");
  fs::last_write_time(stale, fs::last_write_time(path) - std::chrono::hours(1));
  ASSERT_EQ(store.writeUserFile(path, "sortKey = 3\n"), Status());
  EXPECT_EQ(readFile(path), "sortKey = 3\n");
  EXPECT_EQ(namesIn(home / ".config/dirka"), std::vector<std::string>{"dirka.conf"});

  Status failed;
  const int error = underFileSizeLimit(0, [&] {
    failed = store.writeUserFile(path, "sortKey = 4\n");
    return failed.hostError();
  });
  EXPECT_EQ(error, EFBIG);
  EXPECT_EQ(failed.error(), DosError::WriteFault) << "the errno comes with a DOS error";
  EXPECT_EQ(readFile(path), "sortKey = 3\n");
  EXPECT_EQ(modeOf(path), 0600u);
  EXPECT_EQ(namesIn(home / ".config/dirka"), std::vector<std::string>{"dirka.conf"});
}

TEST_F(HostSettingsStoreTest, ALinkedFileIsWrittenThroughToItsTarget) {
  HostSettingsStore store(process, nullptr, home.c_str());
  const std::string path = store.userFilePath("dirka");
  fs::create_directories(home / ".config/dirka");
  fs::create_directories(home / "dotfiles");
  fs::create_symlink("../../dotfiles/dirka.conf", path);  // a link to a file not yet made
  ASSERT_EQ(store.writeUserFile(path, "sortKey = 1\n"), Status());
  EXPECT_TRUE(fs::is_symlink(path));
  EXPECT_EQ(readFile(home / "dotfiles/dirka.conf"), "sortKey = 1\n");
  ASSERT_EQ(store.writeUserFile(path, "sortKey = 5\n"), Status());
  EXPECT_TRUE(fs::is_symlink(path));
  EXPECT_EQ(readFile(path), "sortKey = 5\n");
}

ino_t inodeOf(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// A file that a new inode would change otherwise is written where it is: both names of a file
// with two see the save, and extended attributes (access control lists among them) stay. A plain
// file is replaced by a renamed copy, so that a killed save leaves it whole.
TEST_F(HostSettingsStoreTest, AFileThatARenameWouldChangeIsWrittenInPlace) {
  HostSettingsStore store(process, nullptr, home.c_str());
  const std::string path = store.userFilePath("dirka");
  ASSERT_EQ(store.writeUserFile(path, "sortKey = 2\n"), Status());
  const ino_t first = inodeOf(path);
  ASSERT_EQ(store.writeUserFile(path, "sortKey = 3\n"), Status());
  EXPECT_NE(inodeOf(path), first);

  fs::create_hard_link(path, home / "twin.conf");
  const ino_t linked = inodeOf(path);
  ASSERT_EQ(store.writeUserFile(path, "sortKey = 4\n"), Status());
  EXPECT_EQ(inodeOf(path), linked);
  EXPECT_EQ(readFile(home / "twin.conf"), "sortKey = 4\n");
  fs::remove(home / "twin.conf");

  if (::setxattr(path.c_str(), "user.origin", "mine", 4, 0) != 0) GTEST_SKIP() << "no user attributes here";
  const ino_t marked = inodeOf(path);
  ASSERT_EQ(store.writeUserFile(path, "sortKey = 5\n"), Status());
  EXPECT_EQ(inodeOf(path), marked);
  EXPECT_EQ(readFile(path), "sortKey = 5\n");
  char value[8] = {};
  EXPECT_EQ(::getxattr(path.c_str(), "user.origin", value, sizeof value), 4);
  EXPECT_EQ(namesIn(home / ".config/dirka"), std::vector<std::string>{"dirka.conf"});
}

// As ">" would: a file this user may not write is refused and left as it was (root may write it).
TEST_F(HostSettingsStoreTest, AFileTheUserMayNotWriteIsRefused) {
  HostSettingsStore store(process, nullptr, home.c_str());
  const std::string path = store.userFilePath("dirka");
  ASSERT_EQ(store.writeUserFile(path, "sortKey = 2\n"), Status());
  fs::permissions(path, fs::perms(0444));
  const int error = store.writeUserFile(path, "sortKey = 3\n").hostError();
  if (::geteuid() == 0) {
    EXPECT_EQ(error, 0);
    EXPECT_EQ(modeOf(path), 0444u);
  } else {
    EXPECT_EQ(error, EACCES);
    EXPECT_EQ(readFile(path), "sortKey = 2\n");
  }
}

TEST_F(HostSettingsStoreTest, SomethingElseInTheFilesPlaceIsNotReadNorReplaced) {
  HostSettingsStore store(process, nullptr, home.c_str());
  const std::string path = store.userFilePath("dirka");
  fs::create_directories(path);
  const UserFileText read = store.readUserFile(path, 100);
  EXPECT_EQ(read.state, UserFileText::State::NotAFile);
  EXPECT_EQ(read.why, "is a directory");
  EXPECT_NE(store.writeUserFile(path, "sortKey = 1\n"), Status());
  EXPECT_TRUE(fs::is_directory(path));
  fs::remove(path);

  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  EXPECT_EQ(store.readUserFile(path, 100).state, UserFileText::State::NotAFile);  // and does not block

  // A configuration home below a FIFO cannot be made: the save fails.
  HostSettingsStore blocked(process, (home / ".config/dirka/dirka.conf/x").c_str(), home.c_str());
  EXPECT_NE(blocked.writeUserFile(blocked.userFilePath("dirka"), "x"), Status());
}

TEST_F(HostSettingsStoreTest, OnlyTheUsersOwnWritableProgramOutsideUsrIsRewritable) {
  const fs::path exe = home / "dirka";
  std::ofstream(exe) << "program";
  auto rewritable = [&](const std::string& path) {
    const FakeProcess running(path);
    return HostSettingsStore(running, nullptr, home.c_str()).executableRewritable();
  };
  EXPECT_TRUE(rewritable(exe.string()));
  fs::permissions(exe, fs::perms(0555));
  EXPECT_FALSE(rewritable(exe.string()));
  EXPECT_FALSE(rewritable(""));
  EXPECT_FALSE(rewritable("/usr/bin/dirka"));
  EXPECT_FALSE(rewritable((home / "missing").string()));
}

}  // namespace
}  // namespace dirka
