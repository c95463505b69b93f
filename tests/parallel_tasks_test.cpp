/*
 * Checks that runTasks runs each numbered task once over a limited number of threads, and that
 * freeProcessors gives a usable thread count. The tasks note what they see in atomics or under a
 * lock, and the tests read those notes once runTasks has returned, so they depend on the call
 * waiting for its workers.
 */
#include "platform/host/processes/parallel_tasks.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace dirka {
namespace {

TEST(ParallelTasks, EveryTaskRunsOnceAndWorkersBlockSignals) {
  std::vector<std::atomic<int>> runs(200);
  std::mutex lock;
  std::set<std::thread::id> threads;
  std::atomic<bool> workerTookSignals{false};
  const std::thread::id caller = std::this_thread::get_id();
  runTasks(runs.size(), 4, [&](size_t task) {
    ++runs[task];
    // With a null new set the call changes nothing and only reads the thread's mask.
    sigset_t mask;
    ::pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    // The caller may run tasks too, with its own mask, so only other threads must block SIGINT.
    if (std::this_thread::get_id() != caller && !::sigismember(&mask, SIGINT)) workerTookSignals = true;
    const std::lock_guard<std::mutex> hold(lock);
    threads.insert(std::this_thread::get_id());
  });
  for (size_t task = 0; task < runs.size(); ++task) EXPECT_EQ(runs[task], 1) << task;
  // Only an upper limit: quick threads may leave none for the others.
  EXPECT_LE(threads.size(), 4u);
  EXPECT_FALSE(workerTookSignals) << "a signal could be handled on a worker thread";
  sigset_t mask;
  ::pthread_sigmask(SIG_SETMASK, nullptr, &mask);
  EXPECT_FALSE(::sigismember(&mask, SIGINT)) << "the caller's signal mask is given back";
}

TEST(ParallelTasks, TheFirstFailureComesBackAfterEveryTask) {
  std::atomic<int> runs{0};
  EXPECT_THROW(runTasks(50, 3,
                        [&](size_t task) {
                          ++runs;
                          // Tasks 3, 13, 23, 33 and 43 throw, so several failures compete for the
                          // one exception that comes out.
                          if (task % 10 == 3) throw std::runtime_error("task failed");
                        }),
               std::runtime_error);
  EXPECT_EQ(runs, 50) << "the other tasks still run";
}

TEST(ParallelTasks, OneThreadRunsEverythingOnTheCaller) {
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<int> elsewhere{0};
  runTasks(10, 1, [&](size_t) { elsewhere += std::this_thread::get_id() != caller; });
  EXPECT_EQ(elsewhere, 0);
  EXPECT_GE(freeProcessors(), 1u);
  EXPECT_LE(freeProcessors(), MostThreads);
}

// The processors the mask allows, less those the other running tasks take of the ones online.
TEST(ParallelTasks, FreeProcessorsAreTheAllowedOnesOthersLeaveIdle) {
  struct Row {
    size_t allowed, online, runningElsewhere, free;
  };
  // With 7 allowed and 12 of 15 busy, 3 are left; with 30 running on 4, the result stays at 1.
  for (const Row row : {Row{6, 15, 2, 6}, Row{7, 15, 12, 3}, Row{15, 15, 0, MostThreads}, Row{1, 15, 0, 1},
                        Row{4, 4, 4, 1}, Row{4, 4, 30, 1}, Row{8, 8, 5, 3}}) {
    EXPECT_EQ(freeProcessors(row.allowed, row.online, row.runningElsewhere), row.free)
        << row.allowed << " allowed, " << row.online << " online, " << row.runningElsewhere << " running";
  }
}

}  // namespace
}  // namespace dirka
