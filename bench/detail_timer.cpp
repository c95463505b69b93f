// Times the host search over every entry of a real directory with the details of each, as a
// whole listing asks for them: read one at a time, or read ahead as the search chooses for that
// directory. Prints the entries, the wall time and the processor time (all threads) of each run.
//   detail_timer DIRECTORY [one|ahead] [REPEAT]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/host/files/host_directory_search.h"
#include "platform/host/files/host_drives.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: detail_timer DIRECTORY [one|ahead] [REPEAT]\n");
    return 2;
  }
  const bool oneByOne = argc > 2 && std::string(argv[2]) == "one";
  const int repeat = argc > 3 ? std::atoi(argv[3]) : 1;
  const std::string map = std::string("T=") + argv[1];
  const dirka::HostDrives drives(map.c_str(), argv[1]);
  for (int run = 0; run < repeat; ++run) {
    dirka::HostDirectorySearch search = oneByOne ? dirka::HostDirectorySearch(drives, dirka::oneByOnePlan())
                                                 : dirka::HostDirectorySearch(drives);
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t processorStart = std::clock();
    dirka::SearchRecord record;
    size_t entries = 0;
    for (dirka::Status result = search.findFirst("*.*", 0xB7, record); result.ok();
         result = search.findNext(record))
      ++entries;
    const std::chrono::duration<double, std::milli> wall = std::chrono::steady_clock::now() - start;
    const double processor = 1000.0 * static_cast<double>(std::clock() - processorStart) / CLOCKS_PER_SEC;
    std::printf("%zu entries, %zu stats: %.0f ms wall, %.0f ms processor\n", entries, search.detailQueries(),
                wall.count(), processor);
  }
  return 0;
}
