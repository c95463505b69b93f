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
#include <sys/syscall.h>
#include <unistd.h>

enum { TableSize = 520 };

struct linux_dirent64 {
  unsigned long long d_ino;
  long long d_off;
  unsigned short d_reclen;
  unsigned char d_type;
  char d_name[];
};

static char buffer[1 << 16];
static char report[TableSize * 80];

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const int directory = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) return 1;
  size_t used = 0;
  long entries = 0, listed = 0;
  for (;;) {
    const long got = syscall(SYS_getdents64, directory, buffer, sizeof buffer);
    if (got < 0) return 1;
    if (got == 0) break;
    for (long at = 0; at < got;) {
      const struct linux_dirent64* entry = (const struct linux_dirent64*)(buffer + at);
      at += entry->d_reclen;
      const char* name = entry->d_name;
      if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
      ++entries;
      if (listed == TableSize) continue;
      struct stat info;
      if (fstatat(directory, name, &info, 0) != 0) continue;
      ++listed;
      used += (size_t)snprintf(report + used, 80, "%.40s %12lld %ld\r\n", name, (long long)info.st_size,
                               (long)info.st_mtime);
    }
  }
  used += (size_t)snprintf(report + used, 80, "%ld entries\r\n", entries);
  const int out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0 || write(out, report, used) != (ssize_t)used) return 1;
  return close(out) == 0 && close(directory) == 0 ? 0 : 1;
}
