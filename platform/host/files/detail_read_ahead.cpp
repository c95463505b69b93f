#include "platform/host/files/detail_read_ahead.h"

#include <sys/vfs.h>

#include <algorithm>

#include "platform/host/processes/parallel_tasks.h"

namespace dirka {

namespace {

// The f_type of the file systems whose answers cross a network (or a user-space daemon).
constexpr uint32_t RemoteMagics[] = {
    0x6969,      // NFS
    0x517B,      // SMB
    0xFF534D42,  // CIFS
    0xFE534D42,  // SMB2
    0x65735546,  // FUSE
    0x01021997,  // 9P
    0x00C36400,  // Ceph
    0x5346414F,  // AFS
    0x6B414653,  // kAFS
    0x73757245,  // Coda
    0x564C,      // NCP
    0x0BD00BD0,  // Lustre
    0x47504653,  // GPFS
    0x01161970,  // GFS2
    0x013111A8,  // IBRIX
    0x19830326,  // OrangeFS
};

// Waiting threads cost no processor time; past this many, a server answers no faster.
constexpr size_t RemoteThreads = 16;

}  // namespace

size_t ReadAheadPlan::batchAfter(size_t used) const {
  if (used < oneByOne) return 1;
  if (used < growAfter) return firstBatch;
  return std::clamp(used, firstBatch, largestBatch);
}

ReadAheadPlan localPlan() {
  // A listing's table holds 520 entries, some filtered out after their stat: twice that is left
  // one at a time.
  return {.oneByOne = 1024,
          .firstBatch = 1024,
          .growAfter = 0,
          .largestBatch = 16384,
          .threads = 0,
          .timed = true};
}

ReadAheadPlan remotePlan() {
  return {.oneByOne = 0, .firstBatch = 64, .growAfter = 1024, .largestBatch = 4096, .threads = RemoteThreads};
}

ReadAheadPlan oneByOnePlan() { return {}; }

bool onRemoteFileSystem(int directory) {
  struct statfs info {};
  if (::fstatfs(directory, &info) != 0) return false;
  const auto type = static_cast<uint32_t>(info.f_type);
  return std::find(std::begin(RemoteMagics), std::end(RemoteMagics), type) != std::end(RemoteMagics);
}

void AnswerTimes::add(int64_t nanoseconds) {
  if (!listening()) return;
  ++answers_;
  if (nanoseconds >= SlowNanoseconds) ++slowAnswers_;
}

void DetailBatch::clear() {
  positions_.clear();
  names_.clear();
  details_.clear();
  cursor_ = 0;
}

void DetailBatch::add(size_t position, const char* hostName) {
  positions_.push_back(position);
  names_.push_back(hostName);
}

void DetailBatch::read(int directory, size_t threads) {
  details_.assign(names_.size(), EntryDetails{});
  // Tasks of several entries keep the threads off one shared counter on a local disk; on a slow
  // one there are few entries per thread and each is a task of its own.
  const size_t perTask = std::max<size_t>(1, names_.size() / (threads * 4));
  const size_t tasks = (names_.size() + perTask - 1) / perTask;
  runTasks(tasks, threads, [&](size_t task) {
    const size_t end = std::min(names_.size(), (task + 1) * perTask);
    for (size_t i = task * perTask; i < end; ++i) details_[i] = readEntryDetails(directory, names_[i]);
  });
}

const EntryDetails* DetailBatch::take(size_t position) {
  while (cursor_ < positions_.size() && positions_[cursor_] < position) ++cursor_;
  if (cursor_ == positions_.size() || positions_[cursor_] != position) return nullptr;
  return &details_[cursor_++];
}

}  // namespace dirka
