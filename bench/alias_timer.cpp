// Times the alias maker on the names of a real directory, read once, in the order the directory
// gives them: makeShortNames over every name, REPEAT times, printing the milliseconds of each run.
// With ASKED, the set a listing makes (ShortNames) and the aliases of the first ASKED names asked
// for, as a listing of the directory's first entries asks for them; with "every" after it, the set
// made to settle every tail at once (AliasSettling::AtOnce) rather than by subtree.
// Run it under valgrind --tool=callgrind for instruction counts that a busy machine does not move.
//   alias_timer DIRECTORY [REPEAT [ASKED [every]]]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/host/files/host_directory_reader.h"
#include "platform/host/files/short_names.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: alias_timer DIRECTORY [REPEAT [ASKED [every]]]\n");
    return 2;
  }
  const int repeat = argc > 2 ? std::atoi(argv[2]) : 1;
  const size_t asked = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 0;
  const dirka::AliasSettling settling = argc > 4 && std::string_view(argv[4]) == "every"
                                            ? dirka::AliasSettling::AtOnce
                                            : dirka::AliasSettling::BySubtree;
  const dirka::HostDirectoryListing listing = dirka::readHostDirectory(argv[1]);
  if (listing.error != 0) {
    std::perror(argv[1]);
    return 1;
  }
  std::vector<dirka::ShortName> aliases(listing.size());
  for (int run = 0; run < repeat; ++run) {
    const auto start = std::chrono::steady_clock::now();
    if (asked == 0) {
      dirka::makeShortNames(listing.names, aliases);
    } else {
      dirka::ShortNames set(listing.names, 1, settling);
      for (size_t i = 0; i < std::min(asked, listing.size()); ++i) aliases[i] = set[i];
    }
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    std::printf("%zu names: %.2f ms\n", listing.size(), took.count());
  }
  return 0;
}
