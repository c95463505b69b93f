#pragma once
// Independent tasks spread over the processors this process may run on.

#include <cstddef>
#include <functional>

namespace dirka {

/// Past this many threads, reading a directory and converting its names gain little more.
constexpr size_t MostThreads = 8;

/// The processors free to this process: those its affinity mask allows, less those other processes
/// keep busy (the running count of /proc/loadavg, read once per call), at least 1 and at most
/// MostThreads. Costs a few system calls, so it is asked only where threads might pay.
size_t freeProcessors();
/// The same from the counts: processors allowed by the mask, online, and running other tasks.
size_t freeProcessors(size_t allowed, size_t online, size_t runningElsewhere);

/// Runs task(0) .. task(count - 1), each once, on the calling thread and up to threads - 1 more,
/// which take the next task as they finish one. The extra threads block every signal, so that the
/// handlers keep running on the calling thread; when no thread (or no memory for one) is to be
/// had, the calling thread runs them all. The first exception a task throws is thrown again here
/// once every task is done.
void runTasks(size_t count, size_t threads, const std::function<void(size_t)>& task);

}  // namespace dirka
