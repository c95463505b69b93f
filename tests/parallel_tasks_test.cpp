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
    sigset_t mask;
    ::pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    if (std::this_thread::get_id() != caller && !::sigismember(&mask, SIGINT)) workerTookSignals = true;
    const std::lock_guard<std::mutex> hold(lock);
    threads.insert(std::this_thread::get_id());
  });
  for (size_t task = 0; task < runs.size(); ++task) EXPECT_EQ(runs[task], 1) << task;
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
  EXPECT_GE(threadsForWork(), 1u);
  EXPECT_LE(threadsForWork(), 8u);
}

}  // namespace
}  // namespace dirka
