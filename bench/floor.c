// The least a one-per-line listing of a directory can cost: read every entry with getdents64, ask
// fstatat for the details of the first 520 (the table a listing holds), and write one line each to
// the report in a single write. The benchmarks measure the listers against it.
//   floor DIRECTORY REPORT
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dirents.h"

enum { TableSize = 520 };

static char buffer[1 << 16];
static char report[TableSize * 80];

struct Listing {
  size_t used;
  long entries, listed;
};

static void visit(int directory, const char* name, void* context) {
  struct Listing* listing = context;
  ++listing->entries;
  if (listing->listed == TableSize) return;
  struct stat info;
  if (fstatat(directory, name, &info, 0) != 0) return;
  ++listing->listed;
  listing->used += (size_t)snprintf(report + listing->used, 80, "%.40s %12lld %ld\r\n", name,
                                    (long long)info.st_size, (long)info.st_mtime);
}

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const int directory = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) return 1;
  struct Listing listing = {0, 0, 0};
  if (forEachEntry(directory, buffer, sizeof buffer, visit, &listing) != 0) return 1;
  listing.used += (size_t)snprintf(report + listing.used, 80, "%ld entries\r\n", listing.entries);
  const int out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0 || write(out, report, listing.used) != (ssize_t)listing.used) return 1;
  return close(out) == 0 && close(directory) == 0 ? 0 : 1;
}
