#pragma once
// Independent tasks spread over the processors this process may run on.

#include <cstddef>
#include <functional>

namespace dirka {

/// The processors the process may run on (its affinity mask), at least 1.
size_t usableProcessors();

/// Runs task(0) .. task(count - 1), each once, on the calling thread and up to threads - 1 more,
/// which take the next task as they finish one. The extra threads block every signal, so that the
/// handlers keep running on the calling thread; when no thread can be started, the calling thread
/// runs them all. The first exception a task throws is thrown again here once every task is done.
void runTasks(size_t count, size_t threads, const std::function<void(size_t)>& task);

}  // namespace dirka
