#pragma once
// Independent tasks spread over the processors this process may run on.

#include <cstddef>
#include <functional>

namespace dirka {

/// The threads worth running for work spread over the processors: one per processor the process
/// may run on (its affinity mask), at least 1 and at most 8.
size_t threadsForWork();

/// Runs task(0) .. task(count - 1), each once, on the calling thread and up to threads - 1 more,
/// which take the next task as they finish one. The extra threads block every signal, so that the
/// handlers keep running on the calling thread; when no thread (or no memory for one) is to be
/// had, the calling thread runs them all. The first exception a task throws is thrown again here
/// once every task is done.
void runTasks(size_t count, size_t threads, const std::function<void(size_t)>& task);

}  // namespace dirka
