#pragma once
// The details of the entries a search is about to return, read ahead in batches on several threads
// where that pays: in large listings on several processors, and on file systems where every
// answer is a round trip over the network.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/host/files/entry_details.h"

namespace dirka {

/// Stands for "no limit" in a plan's counts.
constexpr size_t Unbounded = SIZE_MAX;

/// How a search reads the details of the entries to come: one at a time for the first `oneByOne`,
/// then in batches of `firstBatch` entries until `growAfter` details have been used, then of as
/// many entries as have been used, up to `largestBatch`; each batch on up to `threads` threads.
/// A caller that stops asking soon has then read at most one batch too many, and a batch is never
/// larger than what was used before it once it grows.
struct ReadAheadPlan {
  size_t oneByOne = Unbounded;
  size_t firstBatch = 1;
  size_t growAfter = 0;
  size_t largestBatch = 1;
  size_t threads = 1;  // 0: the processors free (freeProcessors), asked when the first batch is due
  bool timed = false;  // whether slow answers to the first details turn this into remotePlan()

  /// The entries of the next batch once `used` details have been used; 1 for one at a time.
  size_t batchAfter(size_t used) const;
};

/// On a local disk a stat costs about a microsecond: threads pay only past the entries a listing's
/// table holds, and only on several processors.
ReadAheadPlan localPlan();
/// On a network file system each stat waits a round trip: batches from the start, small ones first,
/// on more threads than processors, since they wait rather than work.
ReadAheadPlan remotePlan();
/// Every detail asked when it is needed, as a plain loop would.
ReadAheadPlan oneByOnePlan();

/// Whether the open directory lies on a file system whose every answer is a round trip (NFS,
/// SMB/CIFS, FUSE, 9P, Ceph, AFS and the like).
bool onRemoteFileSystem(int directory);

/// The times of the first answers read one at a time, which tell a slow file system that its type
/// does not.
class AnswerTimes {
public:
  static constexpr size_t Kept = 8;
  static constexpr int64_t SlowNanoseconds = 250'000;
  /// Whether more answers are still wanted.
  bool listening() const { return answers_ < Kept; }
  void add(int64_t nanoseconds);
  /// Half or more of the answers kept were slow: a round trip, not a cache.
  bool slow() const { return answers_ == Kept && slowAnswers_ * 2 >= Kept; }

private:
  size_t answers_ = 0;
  size_t slowAnswers_ = 0;
};

/// The details of the entries at some positions of a search, in order, handed out as it reaches them.
class DetailBatch {
public:
  /// Starts a batch of these entries (names that outlive the batch).
  void clear();
  void add(size_t position, const char* hostName);
  size_t size() const { return positions_.size(); }
  /// Reads the details of every entry added, on up to `threads` threads.
  void read(int directory, size_t threads);
  /// The details of the entry at `position`, when the batch holds them; the entries before it are
  /// passed over for good.
  const EntryDetails* take(size_t position);

private:
  std::vector<size_t> positions_;
  std::vector<const char*> names_;
  std::vector<EntryDetails> details_;
  size_t cursor_ = 0;
};

}  // namespace dirka
