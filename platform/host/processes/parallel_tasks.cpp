#include "platform/host/processes/parallel_tasks.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace dirka {

namespace {

// The number of tasks running on the machine, this one included, from /proc/loadavg ("0.50 0.40
// 0.30 3/258 1078": the fourth field is running/existing); 0 when it cannot be read.
size_t runningTasks() {
  const int file = ::open("/proc/loadavg", O_RDONLY | O_CLOEXEC);
  if (file < 0) return 0;
  char text[128];
  const ssize_t got = ::read(file, text, sizeof text - 1);
  ::close(file);
  if (got <= 0) return 0;
  text[got] = '\0';
  const char* slash = std::strchr(text, '/');
  if (slash == nullptr) return 0;
  const char* start = slash;
  while (start > text && std::isdigit(static_cast<unsigned char>(start[-1])) != 0) --start;
  return static_cast<size_t>(std::strtoul(start, nullptr, 10));
}

}  // namespace

size_t freeProcessors(size_t allowed, size_t online, size_t runningElsewhere) {
  // The others may run anywhere: of the processors online, those they leave free, within the mask.
  const size_t idle = online > runningElsewhere ? online - runningElsewhere : 1;
  return std::clamp<size_t>(std::min(allowed, idle), 1, MostThreads);
}

size_t freeProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  const auto allowed = static_cast<size_t>(CPU_COUNT(&set));
  if (allowed <= 1) return 1;
  const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
  const size_t running = runningTasks();
  return freeProcessors(allowed, online > 0 ? static_cast<size_t>(online) : allowed,
                        running > 0 ? running - 1 : 0);
}

void runTasks(size_t count, size_t threads, const std::function<void(size_t)>& task) {
  std::atomic<size_t> next{0};
  std::mutex failureLock;
  std::exception_ptr failure;
  const auto work = [&] {
    for (size_t i = next++; i < count; i = next++) {
      try {
        task(i);
      } catch (...) {
        const std::lock_guard<std::mutex> hold(failureLock);
        if (!failure) failure = std::current_exception();
      }
    }
  };
  std::vector<std::thread> workers;
  if (threads > 1 && count > 1) {
    // A new thread starts with the signal mask of the one that made it.
    sigset_t all;
    sigset_t previous;
    ::sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &previous);
    // No more threads to be had, or no memory for one: the ones there are do the work.
    try {
      for (size_t i = 1; i < threads && i < count; ++i) workers.emplace_back(work);
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  }
  work();
  for (std::thread& worker : workers) worker.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace dirka
