// The details read ahead in batches on several threads are those a search reading them one at a
// time returns: the same entries, in the same order, with the same skips and the same failure.

#include "platform/host/files/detail_read_ahead.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/host/files/host_directory_search.h"
#include "platform/host/files/host_drives.h"
#include "support/scratch_files.h"

namespace dirka {
namespace {

namespace fs = std::filesystem;

constexpr uint8_t AllEntries = 0xB7;

// Batches from the first entry on, of sizes that end between the entries a caller asks for.
ReadAheadPlan threadedPlan() {
  return {.oneByOne = 1, .firstBatch = 7, .growAfter = 100, .largestBatch = 300, .threads = 4};
}

struct Step {
  int error;
  std::string name;
  uint8_t attribute;
  int64_t size;
  uint32_t dateTime;
  bool operator==(const Step&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Step& step) {
  return out << step.error << ' ' << step.name << ' ' << int{step.attribute} << ' ' << step.size;
}

// A directory mapped as drive T:, its working directory `working` below it.
HostDrives drivesOn(const fs::path& root, const std::string& working = "") {
  const std::string map = "T=" + root.string();
  return HostDrives(map.c_str(), (working.empty() ? root : root / working).string());
}

// What the search returns call after call: with details for the first `detailed` entries, then
// without, as a listing whose table is full; the steps end with the first failure repeated.
std::vector<Step> searchSteps(HostDirectorySearch& search, const std::string& spec, uint8_t attribute,
                              size_t detailed = SIZE_MAX) {
  std::vector<Step> steps;
  SearchRecord record;
  Status result = search.findFirst(spec, attribute, record);
  for (int failures = 0; failures < 2; result = search.findNext(record)) {
    steps.push_back({errorNumber(result), result.ok() ? record.name : "", record.attribute, record.size,
                     record.dateTime});
    if (!result.ok()) ++failures;
    record.detailsWanted = steps.size() < detailed;
  }
  return steps;
}

// 1,500 entries of every kind: files of many sizes, directories, hidden names, links to files, to
// directories and to nothing, and a fifo.
class MixedDirectory : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directory(root() / "sub");
    for (int i = 0; i < 1500; ++i) {
      const std::string number = std::to_string(i);
      const fs::path path = root() / "sub" / (i % 11 == 0 ? "." + number : "entry " + number);
      switch (i % 7) {
        case 0:
          fs::create_directory(path);
          break;
        case 1:
          fs::create_symlink("entry " + std::to_string(i + 1), path.string() + ".txt");
          break;
        case 2:
          fs::create_symlink("nothing here", path);
          break;
        case 3:
          fs::create_directory_symlink("entry 0", path);
          break;
        default:
          std::ofstream(path.string() + (i % 3 == 0 ? ".txt" : ".dat")) << std::string(i % 50, 'x');
      }
    }
    ASSERT_EQ(::mkfifo((root() / "sub" / "a fifo").c_str(), 0600), 0);
  }
  const fs::path& root() const { return scratch_.path(); }

private:
  const ScratchDirectory scratch_{"dirka-read-ahead-"};
};

TEST_F(MixedDirectory, BatchesOnThreadsReadWhatOneAtATimeReads) {
  HostDrives drives = drivesOn(root(), "sub");
  struct Case {
    const char* spec;
    uint8_t attribute;
    size_t detailed;
  };
  for (const Case& c :
       {Case{"*.*", AllEntries, SIZE_MAX}, Case{"*.TXT", AllEntries, SIZE_MAX}, Case{"*.*", 0x00, SIZE_MAX},
        Case{"*.*", AllEntries, 520}, Case{"EN*.T?T", 0x10, 50}}) {
    SCOPED_TRACE(std::string(c.spec) + " " + std::to_string(c.attribute) + " " + std::to_string(c.detailed));
    HostDirectorySearch single(drives, oneByOnePlan());
    const std::vector<Step> expected = searchSteps(single, c.spec, c.attribute, c.detailed);
    ASSERT_GT(expected.size(), 100u);
    for (const ReadAheadPlan& plan : {threadedPlan(), remotePlan()}) {
      HostDirectorySearch threaded(drives, plan);
      EXPECT_EQ(searchSteps(threaded, c.spec, c.attribute, c.detailed), expected);
      EXPECT_GE(threaded.detailQueries(), single.detailQueries());
    }
  }
}

// A caller that stops asking for details has had at most one batch read for nothing.
TEST_F(MixedDirectory, ReadingAheadStopsWithinABatchOfTheCaller) {
  HostDrives drives = drivesOn(root(), "sub");
  HostDirectorySearch single(drives, oneByOnePlan());
  HostDirectorySearch threaded(drives, remotePlan());
  SearchRecord one;
  SearchRecord ahead;
  ASSERT_TRUE(single.findFirst("*.*", AllEntries, one).ok());
  ASSERT_TRUE(threaded.findFirst("*.*", AllEntries, ahead).ok());
  for (int i = 0; i < 300; ++i) {
    ASSERT_TRUE(single.findNext(one).ok());
    ASSERT_TRUE(threaded.findNext(ahead).ok());
    ASSERT_EQ(ahead.name, one.name);
  }
  EXPECT_GT(threaded.detailQueries(), single.detailQueries());
  EXPECT_LE(threaded.detailQueries(), single.detailQueries() + remotePlan().firstBatch);
}

std::string lowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Entries removed after the directory was read but before their details were are passed over, in
// batches as one at a time; the others come back in their order.
TEST(DetailReadAhead, EntriesRemovedBeforeTheirBatchAreSkipped) {
  const ScratchDirectory target("dirka-link-target-");
  std::ofstream(target.path() / "target") << "target";
  for (const ReadAheadPlan& plan : {oneByOnePlan(), threadedPlan()}) {
    SCOPED_TRACE(plan.threads);
    const ScratchDirectory scratch("dirka-read-ahead-");
    // Names that are their own aliases, so that an entry the search returned can be removed by it.
    for (int i = 0; i < 1500; ++i) {
      const std::string name = std::to_string(10000 + i);
      if (i % 5 == 0) {
        fs::create_directory(scratch.path() / ("d" + name));
      } else if (i % 5 == 1) {
        fs::create_symlink(target.path() / "target", scratch.path() / ("l" + name));
      } else {
        std::ofstream(scratch.path() / ("f" + name + ".dat")) << name;
      }
    }
    HostDrives drives = drivesOn(scratch.path());
    HostDirectorySearch single(drives, oneByOnePlan());
    std::vector<Step> before = searchSteps(single, "*.*", AllEntries);
    ASSERT_EQ(before.size(), 1502u);
    before.resize(1500);
    HostDirectorySearch search(drives, plan);
    SearchRecord record;
    ASSERT_EQ(errorNumber(search.findFirst("*.*", AllEntries, record)), 0);
    ASSERT_EQ(record.name, before[0].name) << "the first entry is read on its own; the batches come after it";
    std::vector<Step> expected = {before[0]};
    for (size_t i = 1; i < before.size(); ++i) {
      if (i % 2 == 0) {
        fs::remove(scratch.path() / lowerCase(before[i].name));
      } else {
        expected.push_back(before[i]);
      }
    }
    std::vector<Step> after = {before[0]};
    while (search.findNext(record).ok())
      after.push_back({0, record.name, record.attribute, record.size, record.dateTime});
    EXPECT_EQ(after, expected);
  }
}

// A directory whose entries cannot be asked about (read but not searched) fails the search at the
// same entry, in batches as one at a time, and on every call after it.
TEST(DetailReadAhead, AnEntryThatCannotBeReadStopsTheSearchAtTheSameEntry) {
  const ScratchDirectory scratch("dirka-read-ahead-");
  fs::create_directory(scratch.path() / "locked");
  for (int i = 0; i < 40; ++i) std::ofstream(scratch.path() / "locked" / ("f" + std::to_string(i)));
  for (int i = 0; i < 5; ++i) fs::create_directory(scratch.path() / "locked" / ("d" + std::to_string(i)));
  fs::permissions(scratch.path() / "locked", fs::perms::owner_read | fs::perms::owner_write);
  struct Restore {
    fs::path path;
    ~Restore() { fs::permissions(path, fs::perms::owner_all); }
  } restore{scratch.path() / "locked"};
  if (::access((scratch.path() / "locked" / "f0").c_str(), F_OK) == 0)
    GTEST_SKIP() << "permissions do not hold for this user";
  HostDrives drives = drivesOn(scratch.path(), "locked");
  for (const uint8_t attribute : {AllEntries, uint8_t{0x00}}) {
    SCOPED_TRACE(int{attribute});
    HostDirectorySearch single(drives, oneByOnePlan());
    const std::vector<Step> expected = searchSteps(single, "*.*", attribute);
    ASSERT_EQ(expected.back().error, 5) << "access denied";
    for (const ReadAheadPlan& plan : {threadedPlan(), remotePlan()}) {
      HostDirectorySearch threaded(drives, plan);
      EXPECT_EQ(searchSteps(threaded, "*.*", attribute), expected);
    }
  }
}

// The plans: one at a time on a local disk up to twice a listing's table, then batches that grow
// with what was used; on a network file system small batches from the start.
TEST(DetailReadAhead, BatchesGrowWithTheDetailsUsed) {
  const ReadAheadPlan local = localPlan();
  EXPECT_EQ(local.batchAfter(0), 1u);
  EXPECT_EQ(local.batchAfter(1023), 1u);
  EXPECT_EQ(local.batchAfter(1024), 1024u);
  EXPECT_EQ(local.batchAfter(5000), 5000u);
  EXPECT_EQ(local.batchAfter(1000000), local.largestBatch);
  EXPECT_EQ(local.threads, 0u) << "the processors free, asked when the first batch is due";
  const ReadAheadPlan remote = remotePlan();
  EXPECT_EQ(remote.batchAfter(0), 64u);
  EXPECT_EQ(remote.batchAfter(1023), 64u);
  EXPECT_EQ(remote.batchAfter(2000), 2000u);
  EXPECT_EQ(remote.batchAfter(100000), 4096u);
  EXPECT_EQ(remote.threads, 16u);
  EXPECT_EQ(oneByOnePlan().batchAfter(1000000), 1u);
}

TEST(DetailReadAhead, HalfTheFirstAnswersSlowTellASlowFileSystem) {
  AnswerTimes fast;
  for (int i = 0; i < 8; ++i) fast.add(i < 3 ? 5'000'000 : 2'000);
  EXPECT_FALSE(fast.listening());
  EXPECT_FALSE(fast.slow()) << "a few cold reads on a local disk";
  AnswerTimes slow;
  for (int i = 0; i < 7; ++i) slow.add(i % 2 == 0 ? 1'000'000 : 2'000);
  EXPECT_TRUE(slow.listening());
  EXPECT_FALSE(slow.slow()) << "not before eight answers";
  slow.add(1'000'000);
  EXPECT_TRUE(slow.slow());
  slow.add(1);
  EXPECT_TRUE(slow.slow()) << "later answers are not kept";
}

}  // namespace
}  // namespace dirka
