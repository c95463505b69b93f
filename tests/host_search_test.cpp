/*
 * Checks real host directories as they appear through DOS eyes: drives, 8.3 aliases, attributes
 * and error numbers. A TempTree builds files on the host and maps drive T: onto them; HostDrives
 * resolves paths and holds the current directory, and HostDirectorySearch lists that directory, so
 * a test for a subdirectory changes into it first. searchAll gathers a whole search by alias,
 * while tests of failures call the search or the drives directly to see the Status. The scan tests
 * go one level up and run collectEntries with the host's drives and search put into the installed
 * platform. That platform then points at locals of the test, which is why these tests end with
 * pc.install().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/run_sequence.h"
#include "core/settings.h"
#include "dirdata/entries.h"
#include "dirdata/path_analysis.h"
#include "platform/host/files/host_directory_search.h"
#include "platform/host/files/host_drives.h"
#include "platform/host/files/short_names.h"
#include "support/pc_fixture.h"
#include "support/scarce_descriptors.h"

namespace dirka {
namespace {

namespace fs = std::filesystem;

// The tests below show two of the bits: 0xB5 is this value without 0x02 and loses the hidden
// entries, 0xA5 also lacks 0x10 and loses the directories.
constexpr uint8_t AllEntries = 0xB7;

// What a search reported for one entry; the alias is not repeated here because it is the key of
// the map that searchAll returns.
struct Found {
  uint8_t attribute;
  int64_t size;
  uint32_t dateTime;
};

// A fresh directory under the system's temporary directory, removed at the end of the test.
class TempTree {
public:
  TempTree() {
    std::random_device random;
    // Two random numbers in the name keep test processes that run at the same time out of each
    // other's trees.
    root_ = fs::temp_directory_path() / ("dirka-host-" + std::to_string(random()) + std::to_string(random()));
    fs::create_directories(root_);
  }
  ~TempTree() {
    std::error_code ignored;
    // A directory without permissions cannot be read and so not emptied, so its rights come back
    // before the removal. Only the name "locked" directly below the root is handled: a test that
    // locks another directory must unlock it itself. Most trees have no such entry, and the error
    // that gives is ignored, as a destructor must not throw.
    fs::permissions(root_ / "locked", fs::perms::owner_all, ignored);
    fs::remove_all(root_, ignored);
  }
  fs::path path(const std::string& relative = "") const {
    // Joining an empty name would add a trailing slash to the root, and the comparisons with
    // currentHostDirectory() would then differ.
    return relative.empty() ? root_ : root_ / relative;
  }
  void file(const std::string& relative, const std::string& content = "") const {
    // The stream is a temporary and closes at the end of the statement, so the content is on the
    // disk before the caller's next step. An existing file is emptied first; the parent directory
    // has to exist already.
    std::ofstream(path(relative), std::ios::binary) << content;
  }
  // Missing parents are made too, so "data/sub" needs one call.
  void directory(const std::string& relative) const { fs::create_directories(path(relative)); }
  /// Drive T: mapped onto the tree, with the working directory given below it.
  HostDrives drives(const std::string& working = "") const {
    const std::string map = "T=" + root_.string();
    return HostDrives(map.c_str(), working.empty() ? root_.string() : path(working).string());
  }

private:
  fs::path root_;
};

// Runs one search to its end and returns the entries by alias. Any Status that is not ok ends the
// loop, so a failed search looks like a short or empty map here.
std::map<std::string, Found> searchAll(HostDrives& drives, const std::string& spec = "*.*",
                                       uint8_t attribute = AllEntries) {
  HostDirectorySearch search(drives);
  std::map<std::string, Found> found;
  SearchRecord record;
  for (Status result = search.findFirst(spec, attribute, record); result.ok();
       result = search.findNext(record)) {
    // Two entries with one alias would overwrite each other in the map and only show as a wrong
    // count, so the clash is reported where it happens.
    EXPECT_EQ(found.count(record.name), 0u) << "alias returned twice: " << record.name;
    found[record.name] = {record.attribute, record.size, record.dateTime};
  }
  return found;
}

// The names come in the byte order of the map, not in that of the directory, so expected lists
// must be sorted: "." before "..", "B.DOC" before "SUB".
std::vector<std::string> namesOf(const std::map<std::string, Found>& found) {
  std::vector<std::string> names;
  for (const auto& [name, entry] : found) names.push_back(name);
  return names;
}

// Creates the same names forwards and backwards in two fresh trees and expects each alias to stand
// for the same file in both. The names are chosen to collide, among them one that already looks
// like an alias, "longfi~1.txt".
TEST(HostSearch, ShortNamesDoNotDependOnCreationOrder) {
  const std::vector<std::string> names = {
      "Long File Name.txt", "long file name.text", "LongFileName.TXT", "longfi~1.txt",
      "readme.md",          "README.MD",           "x.tar.gz"};
  std::map<std::string, Found> results[2];
  for (int order = 0; order < 2; ++order) {
    TempTree tree;
    std::vector<size_t> indices(names.size());
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = i;
    if (order == 1) std::reverse(indices.begin(), indices.end());
    // The size marks the file: names[i] gets i + 1 bytes, so README.MD at index 5 has 6 bytes and
    // readme.md has 5. Comparing sizes then tells which host file stands behind an alias.
    for (size_t i : indices) tree.file(names[i], std::string(i + 1, 'x'));
    HostDrives drives = tree.drives();
    results[order] = searchAll(drives);
  }
  // Fewer results than names would mean that an entry was dropped or that two shared an alias.
  ASSERT_EQ(results[0].size(), names.size());
  for (const auto& [alias, entry] : results[0]) {
    SCOPED_TRACE(alias);
    ASSERT_EQ(results[1].count(alias), 1u);
    EXPECT_EQ(results[1][alias].size, entry.size) << "the alias names the same host file";
  }
  EXPECT_EQ(results[0].count("README.MD"), 1u);
  EXPECT_EQ(results[0]["README.MD"].size, 6)
      << "the byte-smallest of names equal in upper case keeps the plain form";
}

// One entry of each kind a host directory can surprise with: a pipe, a hidden file, a read-only
// file, links to a file, to a directory and to nothing, and a file too large for 32 bits. Links
// report what they point to; the dangling one is a plain file of size 0.
TEST(HostSearch, AttributesSizesAndLinks) {
  TempTree tree;
  tree.directory("sub");
  tree.file("plain.txt", "12345");
  tree.file("locked.txt", "1");
  fs::permissions(tree.path("locked.txt"), fs::perms::owner_read | fs::perms::group_read);
  tree.file(".profile", "ab");
  ASSERT_EQ(std::system(("mkfifo '" + tree.path("pipe").string() + "'").c_str()), 0);
  fs::create_symlink("plain.txt", tree.path("tofile"));
  fs::create_symlink("sub", tree.path("todir"));
  fs::create_symlink("missing", tree.path("dangling"));
  tree.file("zlast.txt", "z");
  { std::ofstream(tree.path("huge.bin")); }
  // Growing the empty file sets its length without writing data, so 5 GiB cost hardly any room
  // where the file system keeps sparse files. The size no longer fits 32 bits, which a cut value
  // would show.
  fs::resize_file(tree.path("huge.bin"), 5LL << 30);
  const auto when = std::chrono::time_point_cast<std::chrono::seconds>(
      std::chrono::sys_days{std::chrono::year{2001} / 2 / 3} + std::chrono::hours{12} +
      std::chrono::seconds{11});
  fs::last_write_time(tree.path("plain.txt"), std::chrono::file_clock::from_sys(when));

  HostDrives drives = tree.drives();
  const auto found = searchAll(drives);
  struct Row {
    const char* name;
    uint8_t attribute;
    int64_t size;
  };
  // Attributes add up: 0x21 is a file (0x20) that is read-only (0x01), 0x22 a file that is hidden
  // (0x02) because its host name starts with a dot.
  const Row rows[] = {
      {"SUB", 0x10, 0},       {"PLAIN.TXT", 0x20, 5},        {"LOCKED.TXT", 0x21, 1}, {"PROFIL~1", 0x22, 2},
      {"PIPE", 0x04, 0},      {"TOFILE", 0x20, 5},           {"TODIR", 0x10, 0},      {"DANGLING", 0x20, 0},
      {"ZLAST.TXT", 0x20, 1}, {"HUGE.BIN", 0x20, 5LL << 30},
  };
  // With the count equal and each row found below, the listing holds exactly these entries.
  EXPECT_EQ(found.size(), std::size(rows)) << "no dot entries at a drive root";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_EQ(found.count(row.name), 1u);
    EXPECT_EQ(found.at(row.name).attribute, row.attribute);
    EXPECT_EQ(found.at(row.name).size, row.size);
  }
  // The date holds in every time zone within a day of UTC; the seconds are rounded down to even.
  const uint32_t stamp = found.at("PLAIN.TXT").dateTime;
  // The upper half packs the date as year since 1980, month and day: 21 << 9 is 10752, plus 2 << 5
  // is 64, plus 3 makes 10819.
  EXPECT_EQ(stamp >> 16, ((2001u - 1980) << 9) | (2u << 5) | 3u);
  // The low five bits count in steps of two seconds, so second 11 is stored as 5.
  EXPECT_EQ(stamp & 0x1F, 5u);
}

TEST(HostSearch, SearchAttributeAndSpecSelectEntries) {
  TempTree tree;
  tree.directory("sub");
  tree.file("a.txt");
  tree.file("b.doc");
  tree.file(".hidden.txt");
  HostDrives drives = tree.drives();
  // The pattern is held against the alias: ".hidden.txt" loses its leading dot, becomes
  // HIDDEN~1.TXT and so matches *.TXT.
  EXPECT_EQ(namesOf(searchAll(drives, "*.TXT", AllEntries)),
            (std::vector<std::string>{"A.TXT", "HIDDEN~1.TXT"}));
  EXPECT_EQ(namesOf(searchAll(drives, "*.*", 0xA5)), (std::vector<std::string>{"A.TXT", "B.DOC"}));
  EXPECT_EQ(namesOf(searchAll(drives, "*.*", 0xB5)), (std::vector<std::string>{"A.TXT", "B.DOC", "SUB"}));
  HostDirectorySearch search(drives);
  SearchRecord record;
  // A search that matches nothing from the start fails with 2; one that runs out later, in
  // findNext, ends with 18.
  EXPECT_EQ(errorNumber(search.findFirst("*.XYZ", AllEntries, record)), 2);
}

TEST(HostSearch, SubdirectoriesHaveDotEntries) {
  TempTree tree;
  tree.directory("sub");
  tree.file("sub/inner.txt");
  HostDrives drives = tree.drives();
  ASSERT_EQ(errorNumber(drives.changeDirectory("SUB")), 0);
  const auto found = searchAll(drives);
  EXPECT_EQ(namesOf(found), (std::vector<std::string>{".", "..", "INNER.TXT"}));
  EXPECT_EQ(found.at("..").attribute, 0x10);
}

// Entries read from the directory but gone before their details are asked for are passed over; the
// search goes on with the rest, also when the whole directory has gone meanwhile.
TEST(HostSearch, EntriesThatVanishDuringTheSearchAreSkipped) {
  TempTree tree;
  tree.directory("sub");
  for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) tree.file(std::string("sub/") + name, "x");
  HostDrives drives = tree.drives();
  ASSERT_EQ(errorNumber(drives.changeDirectory("SUB")), 0);
  HostDirectorySearch search(drives);
  SearchRecord record;
  ASSERT_EQ(errorNumber(search.findFirst("*.TXT", AllEntries, record)), 0);
  const std::string first = record.name;
  // The order in which the directory is read is not fixed, so all four go, and the survivor below
  // is picked to differ from the one already returned. An entry that was returned would not come
  // up again.
  for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) fs::remove(tree.path("sub") / name);
  // One of the entries not yet returned comes back with other contents.
  const std::string survivor = first == "A.TXT" ? "b.txt" : "a.txt";
  // Five bytes instead of one, so that the size shows whether the details were taken at the first
  // reading or when the entry is returned.
  tree.file("sub/" + survivor, "again");
  std::vector<std::string> found;
  int64_t survivorSize = 0;
  while (search.findNext(record).ok()) {
    found.push_back(record.name);
    survivorSize = record.size;
  }
  ASSERT_EQ(found.size(), 1u) << "only the entry that is still there";
  EXPECT_EQ(found[0], survivor == "a.txt" ? "A.TXT" : "B.TXT");
  EXPECT_EQ(survivorSize, 5) << "the details are those of the entry as it is now";

  // A new findFirst starts the same object over. The directory now holds ".", ".." and the
  // survivor, so at least two are still to come when it is removed; even the dot entries are then
  // not reported.
  ASSERT_EQ(errorNumber(search.findFirst("*.*", AllEntries, record)), 0);
  fs::remove_all(tree.path("sub"));
  EXPECT_EQ(errorNumber(search.findNext(record)), 18) << "nothing is left once the directory itself is gone";
  // Asking again after the end must give the same answer, not start over or fail in another way.
  EXPECT_EQ(errorNumber(search.findNext(record)), 18);
}

TEST(HostSearch, OddBytesInNamesNeverReachTheAliases) {
  TempTree tree;
  const std::vector<std::string> names = {std::string("ctl\x01name.txt"), "tab\there", "bad\xff\xfe.dat",
                                          "caf\xc3\xa9.txt", "new\nline"};
  for (const std::string& name : names) tree.file(name, "x");
  HostDrives drives = tree.drives();
  const auto found = searchAll(drives);
  // Each odd name still has an entry, and an alias of its own, since equal aliases would shrink
  // the map.
  EXPECT_EQ(found.size(), names.size());
  for (const auto& [alias, entry] : found) {
    SCOPED_TRACE(alias);
    // The cast matters where char is signed: a byte such as 0xC3 would be negative and pass for a
    // control character.
    EXPECT_TRUE(
        std::none_of(alias.begin(), alias.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }));
    EXPECT_EQ(entry.size, 1);
  }
}

TEST(HostDriveResolutionTest, ComponentsResolveIgnoringCaseAndThroughAliases) {
  TempTree tree;
  // Both pairs differ only in case. The byte-smallest name gets the plain alias: "Docs" comes
  // before "docs", and "NOTES" before "Notes", whatever case the DOS path is written in.
  for (const char* name : {"Docs", "docs", "Notes", "NOTES", "My Long Folder", "plain"}) tree.directory(name);
  tree.file("afile");
  HostDrives drives = tree.drives();
  const std::string root = tree.path().string();
  struct Row {
    const char* dosPath;
    int error;
    const char* hostName;
    const char* dosForm;
  };
  // Long names are accepted as well as aliases, and slashes as well as backslashes. A missing
  // directory and a file in the place of a directory both give 3; a letter without a drive gives
  // 15.
  const Row rows[] = {
      {"T:\\DOCS", 0, "Docs", "DOCS"},
      {"T:\\NOTES", 0, "NOTES", "NOTES"},
      {"T:\\notes", 0, "NOTES", "NOTES"},
      {"T:\\MYLONG~1", 0, "My Long Folder", "MYLONG~1"},
      {"T:\\my long folder", 0, "My Long Folder", "MYLONG~1"},
      {"T:/plain/", 0, "plain", "PLAIN"},
      {"T:\\MISSING", 3, "", ""},
      {"T:\\AFILE", 3, "", ""},
      {"Q:\\", 15, "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.dosPath);
    const Result<std::string> resolved = drives.hostPathOf(row.dosPath);
    const std::string& host = resolved.value();
    EXPECT_EQ(errorNumber(resolved.status()), row.error);
    if (row.error != 0) continue;
    EXPECT_EQ(host, root + "/" + row.hostName);
    ASSERT_EQ(errorNumber(drives.changeDirectory(row.dosPath)), 0);
    // The current directory comes without the drive and without a leading backslash.
    EXPECT_EQ(drives.currentDirectory(drives.currentDrive()).value(), row.dosForm);
    EXPECT_EQ(drives.currentHostDirectory(), host);
    ASSERT_EQ(errorNumber(drives.changeDirectory("T:\\")), 0);
  }
}

TEST(HostDriveResolutionTest, WorkingDirectoryIsShownInAliases) {
  TempTree tree;
  tree.directory("Project Files/src");
  HostDrives drives = tree.drives("Project Files/src");
  const Result<std::string> current = drives.currentDirectory(drives.currentDrive());
  ASSERT_EQ(errorNumber(current.status()), 0);
  // The blank is dropped and six letters are kept before the "~1"; "src" is short enough to be
  // only put in upper case.
  EXPECT_EQ(current.value(), "PROJEC~1\\SRC");
  EXPECT_EQ(drives.currentHostDirectory(), tree.path("Project Files/src").string());
  EXPECT_EQ(errorNumber(drives.changeDirectory("..")), 0);
  EXPECT_EQ(drives.currentHostDirectory(), tree.path("Project Files").string());
}

// In a directory large enough that the working directory's ancestors are checked for case twins
// by name instead of being read, the aliases are still those among all names: a byte-smaller twin
// takes the plain name, a byte-larger one does not.
TEST(HostDriveResolutionTest, WorkingDirectoryAliasesInALargeParent) {
  TempTree tree;
  for (int i = 0; i < 400; ++i) tree.file("a fairly long file name " + std::to_string(i) + ".txt");
  for (const char* name : {"work/src", "WORK", "ABC/src", "abc", "data/src"}) tree.directory(name);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(tree.path()))
    names.push_back(entry.path().filename().string());
  // aliases[i] belongs to names[i], so the names may stay in the order the directory gave them.
  const std::vector<std::string> aliases = makeShortNames(names);
  // Only for names created above: one that is not in the list would index past the end of the
  // aliases.
  const auto aliasOf = [&](const std::string& name) {
    return aliases[static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin())];
  };
  // Fixes one expected alias by hand: "WORK" is byte-smaller and takes the plain form. "ABC" is
  // itself the smaller twin and keeps its name, and "data" has no twin.
  ASSERT_EQ(aliasOf("work"), "WORK~1");
  for (const std::string name : {"work", "ABC", "data"}) {
    SCOPED_TRACE(name);
    HostDrives drives = tree.drives(name + "/src");
    const Result<std::string> current = drives.currentDirectory(drives.currentDrive());
    ASSERT_EQ(errorNumber(current.status()), 0);
    EXPECT_EQ(current.value(), aliasOf(name) + "\\SRC");
  }
}

// A directory whose path is longer than DOS allows is still the one listed, never an ancestor.
TEST(HostDriveResolutionTest, LongPathsAreKeptWhole) {
  TempTree tree;
  std::string relative;
  std::string dos = "T:";
  for (int level = 0; level < 12; ++level) {
    relative += (relative.empty() ? "" : "/") + std::string("level") + std::to_string(level);
    dos += "\\LEVEL" + std::to_string(level);
  }
  tree.directory(relative);
  tree.file(relative + "/deep.txt");
  // The path has 88 characters: 2 for "T:", ten levels of 7 and two of 8. Each level name has at
  // most eight characters, so its alias is the name in upper case.
  ASSERT_GT(dos.size(), 79u);
  HostDrives drives = tree.drives();
  ASSERT_EQ(errorNumber(drives.changeDirectory(dos)), 0);
  EXPECT_EQ(drives.currentHostDirectory(), tree.path(relative).string());
  EXPECT_EQ(namesOf(searchAll(drives)), (std::vector<std::string>{".", "..", "DEEP.TXT"}));
}

TEST(HostDriveResolutionTest, UnreadableDirectoryIsRefused) {
  TempTree tree;
  tree.directory("locked");
  fs::permissions(tree.path("locked"), fs::perms::none);
  std::error_code error;
  // Permissions do not stop a privileged user, so the directory is tried first and the test
  // skipped where it opens all the same.
  fs::directory_iterator probe(tree.path("locked"), error);
  if (!error) GTEST_SKIP() << "permissions do not hold for this user";
  HostDrives drives = tree.drives();
  EXPECT_EQ(errorNumber(drives.changeDirectory("LOCKED")), 5);
  // A refused change leaves the current directory where it was.
  EXPECT_EQ(drives.currentHostDirectory(), tree.path().string());
}

TEST(HostDriveResolutionTest, DriveMapAndCurrentDrive) {
  TempTree tree;
  tree.directory("data/sub");
  const std::string root = tree.path().string();
  // Good and bad entries mixed: X has no "=", D a relative path, 1 is no letter, GG is two letters
  // and H has no path. Only e, in lower case and with a trailing slash, and F count, and a bad
  // entry does not stop the ones after it. C is there without being named.
  const std::string map = "X;=/a;D=relative;e=" + root + "/data/;1=/x;;F=" + root + ";GG=/g;H=";
  HostDrives drives(map.c_str(), root + "/data/sub");
  struct Row {
    char letter;
    bool mapped;
  };
  for (const Row row : {Row{'C', true}, Row{'D', false}, Row{'E', true}, Row{'F', true}, Row{'G', false},
                        Row{'H', false}, Row{'X', false}}) {
    SCOPED_TRACE(row.letter);
    EXPECT_EQ(drives.currentDirectory(row.letter - 'A').ok(), row.mapped);
  }
  // E and F both hold the working directory; E is deeper, so the current directory is SUB and not
  // DATA\SUB.
  EXPECT_EQ(drives.currentDrive(), 'E' - 'A') << "the longest root that holds the working directory";
  EXPECT_EQ(drives.currentDirectory(drives.currentDrive()).value(), "SUB");
  HostDrives missing("M=/no/such/dirka/root", "/");
  // A drive whose root does not exist gives 3, path not found, and not the 15 of an unknown drive.
  EXPECT_EQ(errorNumber(missing.changeDirectory("M:\\")), 3);
  EXPECT_EQ(missing.currentDrive(), 'C' - 'A');
}

// A directory on the way that cannot be read is an error with the number of its failure and the
// host's words for it.
TEST(HostDriveResolutionTest, ADirectoryOnTheWayThatCannotBeReadIsAnError) {
  TempTree tree;
  tree.directory("sub");
  tree.directory("other");
  HostDrives drives = tree.drives();
  ASSERT_EQ(errorNumber(drives.changeDirectory("OTHER")), 0) << "once with descriptors to spare";
  ASSERT_EQ(errorNumber(drives.changeDirectory("T:\\")), 0);
  Status changed;
  {
    // Held only for the one call, so that the checks below have descriptors again.
    const ScarceDescriptors none(0);
    changed = drives.changeDirectory("SUB");
  }
  EXPECT_EQ(changed.error(), DosError::TooManyOpenFiles);
  EXPECT_EQ(hostErrorWords(changed.hostError()), "too many open files");
  EXPECT_EQ(drives.currentHostDirectory(), tree.path().string());
}

// When the working directory's parent cannot be read, its alias is only a guess (here LONGNA~1,
// which is the other directory's): a path through the guess is an error, never the directory the
// guess happens to stand for.
TEST(HostDriveResolutionTest, AWorkingDirectoryWhoseParentCannotBeReadIsNoGuess) {
  TempTree tree;
  tree.directory("Long Name A");
  tree.directory("Long Name B");
  const HostDrives readable = tree.drives("Long Name B");
  // Pins which directory has which alias: A is LONGNA~1 and B is LONGNA~2, so the guess made below
  // names the wrong one.
  ASSERT_EQ(readable.currentDirectory(readable.currentDrive()).value(), "LONGNA~2");
  // Made in place: a move would be a first check of the sanitizers with no descriptor to spare.
  const std::string map = "T=" + tree.path().string();
  // Declared outside the block because it is built while descriptors are scarce but used after
  // they are back.
  std::optional<HostDrives> drives;
  {
    const ScarceDescriptors one(1);
    drives.emplace(map.c_str(), tree.path("Long Name B").string());
  }
  const Result<std::string> current = drives->currentDirectory(drives->currentDrive());
  ASSERT_EQ(errorNumber(current.status()), 0);
  // Descriptors are free again by now, yet the change fails with the error met during
  // construction: the drives remember that this alias was never confirmed.
  const Status changed = drives->changeDirectory("T:\\" + current.value());
  EXPECT_EQ(errorNumber(changed), 4);
  EXPECT_EQ(hostErrorWords(changed.hostError()), "too many open files");
  // The true alias works, and after it LONGNA~1 is accepted too and leads to A, the directory it
  // really belongs to.
  ASSERT_EQ(errorNumber(drives->changeDirectory("T:\\LONGNA~2")), 0);
  EXPECT_EQ(drives->currentHostDirectory(), tree.path("Long Name B").string());
  ASSERT_EQ(errorNumber(drives->changeDirectory("T:\\LONGNA~1")), 0);
  EXPECT_EQ(drives->currentHostDirectory(), tree.path("Long Name A").string());
}

// The scan on the host: past the 520th stored entry nothing more is asked of the file system.
class HostScanTest : public PcTest {
protected:
  /// Collects the entries of the tree's root through the host search, with hidden entries and
  /// directories as asked.
  void scanHost(HostDrives& drives, DirectorySearch& search, bool hidden, bool directories) {
    // Only the drives and the search are replaced; the rest of the installed platform stays, so
    // warnings and failure reports still arrive in pc. Both objects must live as long as this
    // platform is installed.
    Platform platform = installedPlatform();
    platform.drives = &drives;
    platform.search = &search;
    installPlatform(platform);
    run.settings.includeHidden = hidden;
    run.settings.includeDirectories = directories;
    // An empty argument means the current directory, here the root of the tree.
    analysePath(run.path, "");
    collectEntries(run);
  }
};

TEST_F(HostScanTest, EntriesPastTheTableAreNotStatted) {
  TempTree tree;
  for (int i = 0; i < 600; ++i) tree.file("f" + std::to_string(i) + ".txt");
  HostDrives drives = tree.drives();
  HostDirectorySearch search(drives);
  scanHost(drives, search, true, true);
  EXPECT_EQ(run.scan.fileCount, 520);
  EXPECT_EQ(run.scan.unlistedCount, 80);
  // One query for each stored entry: the 80 others are counted without asking for their details.
  EXPECT_EQ(search.detailQueries(), 520u);
  ASSERT_EQ(pc.warnings.size(), 1u);
  pc.install();
}

// Read ahead as on a network file system, the batches stay small until the table is full: the
// scan stats fewer than a batch of entries it does not store.
TEST_F(HostScanTest, EntriesReadAheadStopWithinABatchOfTheTable) {
  TempTree tree;
  for (int i = 0; i < 2000; ++i) tree.file("f" + std::to_string(i) + ".txt");
  HostDrives drives = tree.drives();
  HostDirectorySearch search(drives, remotePlan());
  scanHost(drives, search, true, true);
  EXPECT_EQ(run.scan.fileCount, 520);
  EXPECT_EQ(run.scan.unlistedCount, 1480);
  // Eight batches give 512 entries, too few for 520, so a ninth is needed; 56 of its queries are
  // for entries that are not stored.
  EXPECT_EQ(search.detailQueries(), 576u) << "nine batches of 64";
  pc.install();
}

// Counting past the table takes what a listing would: hidden entries and directories only when
// asked for, links by what they point to.
TEST_F(HostScanTest, EntriesPastTheTableAreCountedAsTheListingTakesThem) {
  TempTree tree;
  for (int i = 0; i < 600; ++i) tree.file("f" + std::to_string(i) + ".txt");
  for (int i = 0; i < 20; ++i) tree.file(".h" + std::to_string(i));
  for (int i = 0; i < 10; ++i) tree.directory("d" + std::to_string(i));
  for (int i = 0; i < 5; ++i) fs::create_symlink("f1.txt", tree.path("l" + std::to_string(i)));
  struct Row {
    bool hidden, directories;
    int unlisted;
  };
  // All kinds together are 600 + 20 + 10 + 5 = 635 entries, of which 520 are stored and 115 left.
  // Without the hidden ones it is 95, without the directories 105, without both 85. The five links
  // point to a file and so remain in each row.
  for (const Row row :
       {Row{true, true, 115}, Row{false, true, 95}, Row{true, false, 105}, Row{false, false, 85}}) {
    SCOPED_TRACE(std::to_string(row.hidden) + std::to_string(row.directories));
    freshRun();
    HostDrives drives = tree.drives();
    HostDirectorySearch search(drives);
    scanHost(drives, search, row.hidden, row.directories);
    EXPECT_EQ(run.scan.fileCount, 520);
    EXPECT_EQ(run.scan.unlistedCount, row.unlisted);
  }
  pc.install();
}

// The host search, with no descriptor to be had while it opens and reads the directory.
class StarvedSearch : public DirectorySearch {
public:
  // Keeps a reference, so the host search must outlive this object.
  explicit StarvedSearch(HostDirectorySearch& host) : host_(host) {}
  Status findFirst(std::string_view spec, uint8_t attribute, SearchRecord& record) override {
    if (!starved) return host_.findFirst(spec, attribute, record);
    // Lasts for this call only, so the report of the failure that follows has descriptors again.
    const ScarceDescriptors none(0);
    return host_.findFirst(spec, attribute, record);
  }
  Status findNext(SearchRecord& record) override { return host_.findNext(record); }

  // Set by the test between two scans, so that the same search first succeeds and then fails.
  bool starved = false;

private:
  HostDirectorySearch& host_;
};

// A directory that cannot be opened for the search ends the run with the error report, never with
// an empty listing.
TEST_F(HostScanTest, ADirectoryThatCannotBeOpenedIsAnError) {
  TempTree tree;
  tree.file("a.txt");
  HostDrives drives = tree.drives();
  HostDirectorySearch host(drives);
  StarvedSearch search(host);
  scanHost(drives, search, true, true);
  ASSERT_EQ(run.scan.fileCount, 1) << "once with descriptors to spare";
  // Clears what the first scan left, so that the one entry it found cannot be taken for a result
  // of the second.
  freshRun();
  search.starved = true;
  EXPECT_EQ(runStep([&] { scanHost(drives, search, true, true); }), 2);
  EXPECT_EQ(run.errorCode.error(), DosError::TooManyOpenFiles);
  // The DOS error alone would not give the host's words; they come from the errno, which the scan
  // has to keep for the report checked below.
  EXPECT_EQ(run.scan.error, Status(DosError::TooManyOpenFiles, EMFILE)) << "the host's errno comes along";
  ASSERT_EQ(pc.failureReports.size(), 1u);
  EXPECT_TRUE(pc.failureReports[0].ends_with(": too many open files")) << pc.failureReports[0];
  pc.install();
}

}  // namespace
}  // namespace dirka
