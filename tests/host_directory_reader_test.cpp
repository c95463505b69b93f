#include "platform/host/files/host_directory_reader.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/scarce_descriptors.h"
#include "support/scratch_files.h"

namespace dirka {
namespace {

namespace fs = std::filesystem;

// A directory of 800 names of 200 bytes (a few of them directories): long names make it large
// enough to be hash-indexed on ext4 with few entries, so that a row of more stretches than entries
// stays quick.
class LargeDirectory {
public:
  static constexpr int Entries = 800;

  LargeDirectory() {
    const std::string padding(170, '-');
    char name[256];
    for (int i = 0; i < Entries; ++i) {
      std::snprintf(name, sizeof name, "Entry number %05d of a large directory %s.txt", i, padding.c_str());
      if (i % 97 == 0) {
        fs::create_directory(scratch_.path() / name);
      } else {
        std::ofstream(scratch_.path() / name).put('x');
      }
    }
  }
  std::string path() const { return scratch_.path().string(); }

  /// The names in the order readdir gives them.
  std::vector<std::string> namesInReadOrder() const {
    std::vector<std::string> names;
    DIR* stream = ::opendir(path().c_str());
    while (const dirent* entry = ::readdir(stream)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(stream);
    return names;
  }

private:
  const ScratchDirectory scratch_{"dirka-reader-"};
};

std::vector<std::string> namesOf(const HostDirectoryListing& listing) {
  std::vector<std::string> names;
  for (size_t i = 0; i < listing.size(); ++i) names.emplace_back(listing.name(i));
  return names;
}

// Read in stretches, by one thread or several, a directory gives every name once, in the order of
// reading it whole, with its type; stretches that hold no entry (more stretches than entries) are
// dropped.
TEST(HostDirectoryReader, StretchesTogetherAreTheWholeDirectoryInOrder) {
  const LargeDirectory directory;
  const std::vector<std::string> expected = directory.namesInReadOrder();
  ASSERT_EQ(expected.size(), size_t{LargeDirectory::Entries});
  const int descriptor = ::open(directory.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(descriptor, 0);
  if (!readableInParts(descriptor)) {
    ::close(descriptor);
    GTEST_SKIP() << "the temporary directory is no hash-indexed ext4 directory";
  }
  struct Row {
    size_t parts, threads;
  };
  for (const Row row : {Row{1, 1}, Row{2, 2}, Row{7, 3}, Row{32, 8}, Row{2400, 4}}) {
    SCOPED_TRACE(std::to_string(row.parts) + " stretches, " + std::to_string(row.threads) + " threads");
    const std::optional<HostDirectoryListing> listing = readInParts(descriptor, row.parts, row.threads);
    ASSERT_TRUE(listing.has_value());
    EXPECT_EQ(namesOf(*listing), expected);
    ASSERT_EQ(listing->types.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      const bool directoryEntry =
          std::stoi(expected[i].substr(std::string("Entry number ").size(), 5)) % 97 == 0;
      ASSERT_EQ(listing->types[i] == HostEntryType::Directory, directoryEntry) << expected[i];
    }
  }
  ::close(descriptor);
  EXPECT_EQ(namesOf(readHostDirectory(directory.path())), expected) << "the reader a search uses";
}

// Stretches of several buffers each (3,000 records of 256 bytes, some 750 KiB) size their last
// reads from what they have read: the names are still every name once, in the order of one pass.
TEST(HostDirectoryReader, StretchesCutShortNearTheirEndsStillReadEveryName) {
  const ScratchDirectory scratch("dirka-stretch-ends-");
  const std::string padding(220, '-');
  for (int i = 0; i < 3000; ++i)
    ::close(::creat((scratch.path() / (std::to_string(i) + padding)).c_str(), 0644));
  const int descriptor = ::open(scratch.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(descriptor, 0);
  if (!readableInParts(descriptor)) {
    ::close(descriptor);
    GTEST_SKIP() << "the temporary directory is no hash-indexed ext4 directory";
  }
  const std::vector<std::string> expected = namesOf(readHostDirectory(scratch.path().string()));
  ASSERT_EQ(expected.size(), size_t{3000});
  for (const size_t parts : {2, 3, 4}) {
    const std::optional<HostDirectoryListing> listing = readInParts(descriptor, parts, parts);
    ASSERT_TRUE(listing.has_value()) << parts << " stretches";
    EXPECT_EQ(namesOf(*listing), expected) << parts << " stretches";
  }
  ::close(descriptor);
}

// A name's length is told by its record, whose padding after the name's NUL holds whatever the
// buffer held before: names of every length from 1 to 255 bytes, more than one buffer full of
// them, so that short names land where longer ones lay, come back whole.
TEST(HostDirectoryReader, EveryNameLengthComesWhole) {
  const ScratchDirectory scratch("dirka-lengths-");
  std::vector<std::string> made;
  for (const char first : {'x', 'y', 'z'}) {
    for (size_t length = 1; length <= 255; ++length) {
      std::string name(1, first);
      while (name.size() < length) name += static_cast<char>('a' + name.size() % 26);
      std::ofstream(scratch.path() / name).put('x');
      made.push_back(name);
    }
  }
  const HostDirectoryListing listing = readHostDirectory(scratch.path().string());
  ASSERT_EQ(listing.error, 0);
  std::vector<std::string> read = namesOf(listing);
  std::sort(read.begin(), read.end());
  std::sort(made.begin(), made.end());
  EXPECT_EQ(read, made);
}

// A directory whose every name lies in the first of 8 stretches (a hash-indexed ext4 directory
// places an entry by its name's hash, in the top half of its position): that stretch's names
// outgrow its part of the room, twice its share of the directory, and the read in parts gives way
// to one pass rather than list fewer names, or types that no longer match their names.
TEST(HostDirectoryReader, AStretchOutgrowingItsRoomGivesWayToOnePass) {
  constexpr size_t Parts = 8;
  constexpr uint64_t SecondStretch = ((uint64_t{1} << 31) / Parts) << 32;
  const ScratchDirectory scratch("dirka-crowded-");
  const fs::path all = scratch.path() / "all";
  const fs::path crowded = scratch.path() / "crowded";
  fs::create_directory(all);
  fs::create_directory(crowded);
  const std::string padding(200, '-');
  for (int i = 0; i < 4000; ++i) ::close(::creat((all / (std::to_string(i) + padding)).c_str(), 0644));
  std::vector<std::string> first;
  DIR* stream = ::opendir(all.c_str());
  ASSERT_NE(stream, nullptr);
  while (true) {
    const auto position = static_cast<uint64_t>(::telldir(stream));
    const dirent* entry = ::readdir(stream);
    if (entry == nullptr) break;
    const std::string name = entry->d_name;
    if (name != "." && name != ".." && position < SecondStretch) first.push_back(name);
  }
  ::closedir(stream);
  for (const std::string& name : first) ::close(::creat((crowded / name).c_str(), 0644));
  const int descriptor = ::open(crowded.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(descriptor, 0);
  if (!readableInParts(descriptor)) {
    ::close(descriptor);
    GTEST_SKIP() << "the temporary directory is no hash-indexed ext4 directory";
  }
  ASSERT_GT(first.size() * padding.size(), size_t{64} * 1024) << "more than a part's least room";
  const std::optional<HostDirectoryListing> inParts = readInParts(descriptor, Parts, Parts);
  const HostDirectoryListing whole = readHostDirectoryAt(descriptor);
  ::close(descriptor);
  if (inParts) {
    EXPECT_EQ(inParts->types.size(), inParts->size());
    std::vector<std::string> read = namesOf(*inParts);
    std::sort(read.begin(), read.end());
    std::sort(first.begin(), first.end());
    EXPECT_EQ(read.size(), first.size());
    EXPECT_TRUE(read == first) << "other names than the directory's";
  }
  EXPECT_EQ(whole.size(), first.size());
}

// A stretch that gets no descriptor of its own makes the read one pass through the directory's
// own descriptor: the whole directory, never a part of it.
TEST(HostDirectoryReader, StretchesWithoutDescriptorsGiveWayToOnePass) {
  const LargeDirectory directory;
  const std::vector<std::string> expected = directory.namesInReadOrder();
  const int descriptor = ::open(directory.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(descriptor, 0);
  if (!readableInParts(descriptor)) {
    ::close(descriptor);
    GTEST_SKIP() << "the temporary directory is no hash-indexed ext4 directory";
  }
  ASSERT_TRUE(readInParts(descriptor, 8, 4).has_value()) << "once with descriptors to spare";
  std::optional<HostDirectoryListing> inParts;
  HostDirectoryListing whole;
  {
    const ScarceDescriptors none(0);
    inParts = readInParts(descriptor, 8, 4);
    whole = readHostDirectoryAt(descriptor);
  }
  ::close(descriptor);
  EXPECT_FALSE(inParts.has_value());
  EXPECT_EQ(whole.error, 0);
  EXPECT_EQ(namesOf(whole), expected);
}

// A directory large on disk that holds few entries: 30,000 made, all but 60 of them removed again
// (an ext4 directory keeps its blocks). Most of its stretches hold no entry of their own.
class SparseDirectory {
public:
  SparseDirectory() {
    constexpr int Made = 30000;
    constexpr int KeptEvery = 500;
    for (int i = 0; i < Made; ++i) makeFile(nameOf(i));
    for (int i = 0; i < Made; ++i) {
      if (i % KeptEvery == 0) {
        kept_.push_back(nameOf(i));
      } else {
        ::unlink(pathOf(nameOf(i)).c_str());
      }
    }
  }
  std::string path() const { return scratch_.path().string(); }
  std::string pathOf(const std::string& name) const { return path() + "/" + name; }
  void makeFile(const std::string& name) const {
    ::close(::open(pathOf(name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
  }
  const std::vector<std::string>& kept() const { return kept_; }

private:
  static std::string nameOf(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "S%05d", i);
    return name;
  }

  const ScratchDirectory scratch_{"dirka-sparse-"};
  std::vector<std::string> kept_;
};

// Other names come and go while the stretches are read (as another program would make them): the
// entries nobody touched come back exactly once each, as from one readdir pass.
TEST(HostDirectoryReader, UntouchedEntriesComeOnceWhileOthersComeAndGo) {
  const SparseDirectory directory;
  const int descriptor = ::open(directory.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(descriptor, 0);
  if (!readableInParts(descriptor)) {
    ::close(descriptor);
    GTEST_SKIP() << "the temporary directory is no hash-indexed ext4 directory";
  }
  std::atomic<bool> stop{false};
  std::thread changer([&] {
    for (unsigned i = 0; !stop; ++i) {
      const std::string name = "changing " + std::to_string(i);
      directory.makeFile(name);
      ::unlink(directory.pathOf(name).c_str());
    }
  });
  int faultyReads = 0;
  std::string example;
  for (int read = 0; read < 300; ++read) {
    const std::optional<HostDirectoryListing> listing = readInParts(descriptor, 32, 8);
    if (!listing) continue;
    std::map<std::string, int> seen;
    for (size_t i = 0; i < listing->size(); ++i) ++seen[std::string(listing->name(i))];
    bool faulty = false;
    for (const std::string& name : directory.kept()) {
      if (seen[name] == 1) continue;
      faulty = true;
      if (example.empty()) example = name + " came " + std::to_string(seen[name]) + " times";
    }
    faultyReads += faulty;
  }
  stop = true;
  changer.join();
  ::close(descriptor);
  EXPECT_EQ(faultyReads, 0) << "of 300 reads; " << example;
}

// A directory of 10,000 realistic names (about 440 KiB of records) is read by one thread however
// many processors are free; a larger one by one thread per BytesPerThread, within the free ones and
// MostReadingThreads.
TEST(HostDirectoryReader, ThreadsFollowTheWorkAndTheFreeProcessors) {
  struct Row {
    size_t directoryBytes, processorsFree, threads;
  };
  constexpr size_t KiB = 1024;
  for (const Row row :
       {Row{0, 8, 1}, Row{440 * KiB, 8, 1}, Row{2 * BytesPerThread - 1, 8, 1}, Row{2 * BytesPerThread, 8, 2},
        Row{4432 * KiB, 8, MostReadingThreads}, Row{4432 * KiB, 3, 3}, Row{45 * 1024 * KiB, 1, 1},
        Row{45 * 1024 * KiB, 7, MostReadingThreads}}) {
    EXPECT_EQ(threadsFor(row.directoryBytes, row.processorsFree), row.threads)
        << row.directoryBytes << " bytes, " << row.processorsFree << " free";
  }
}

// A stretch asks for a whole buffer until its records show how many bytes a position holds; near
// its end it asks for about what is left, so that few records past the end are read for nothing.
TEST(HostDirectoryReader, AStretchAsksNearItsEndForWhatIsLeft) {
  struct Row {
    uint64_t start, end, at;
    size_t bytesRead, asked;
    const char* why;
  };
  constexpr size_t KiB = 1024;
  // 640 KiB read over 1,024 positions: 640 bytes a position.
  for (const Row row : {
           Row{0, UINT64_MAX, 1024, 640 * KiB, ReadBufferBytes, "the one pass has no end"},
           Row{0, 4096, 0, 0, ReadBufferBytes, "nothing read yet"},
           Row{0, 4096, 16, 4 * KiB, ReadBufferBytes, "a little read, more than a buffer left"},
           Row{0, 1032, 1024, 0, ReadBufferBytes, "nothing read, at a later position"},
           Row{0, 1032, 1024, 4 * KiB, 32 * 5 / 4 + 4 * KiB, "4 KiB read: 4 bytes a position"},
           Row{0, 4096, 1024, 640 * KiB, ReadBufferBytes, "more than a buffer left"},
           Row{0, 1032, 1024, 640 * KiB, 5120 * 5 / 4 + 4 * KiB, "5,120 bytes left"},
           Row{1000, 2032, 2024, 640 * KiB, 5120 * 5 / 4 + 4 * KiB, "the same from a later start"},
           Row{0, 1025, 1024, 640 * KiB, 640 * 5 / 4 + 4 * KiB, "one position left"},
           Row{0, 1024, 1024, 640 * KiB, ReadBufferBytes, "at the end already"},
       }) {
    EXPECT_EQ(stretchReadSize(row.start, row.end, row.at, row.bytesRead), row.asked) << row.why;
  }
}

}  // namespace
}  // namespace dirka
