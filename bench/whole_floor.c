// The least a listing of a whole directory can cost: read every entry with getdents64, ask fstatat
// for the details of every one, and write BYTES bytes (what the lister under test wrote for the same
// directory) to the report in a single write: a line per entry while they fit, blanks after them.
// Nothing is sorted. The benchmarks measure whole-directory listings against it.
//   whole_floor DIRECTORY REPORT BYTES
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dirents.h"

static char buffer[1 << 18];

struct Report {
  char* text;
  size_t used, size;
};

static void put(struct Report* report, const char* bytes, size_t length) {
  if (length > report->size - report->used) length = report->size - report->used;
  memcpy(report->text + report->used, bytes, length);
  report->used += length;
}

static void putNumber(struct Report* report, unsigned long long value) {
  char digits[24];
  size_t at = sizeof digits;
  do digits[--at] = (char)('0' + value % 10);
  while ((value /= 10) != 0);
  put(report, digits + at, sizeof digits - at);
}

static void visit(int directory, const char* name, void* context) {
  struct Report* report = context;
  struct stat info;
  if (fstatat(directory, name, &info, 0) != 0) return;
  if (report->used == report->size) return;
  const size_t length = strlen(name);
  put(report, name, length < 40 ? length : 40);
  put(report, " ", 1);
  putNumber(report, (unsigned long long)info.st_size);
  put(report, " ", 1);
  putNumber(report, (unsigned long long)info.st_mtime);
  put(report, "\r\n", 2);
}

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  char* end;
  const unsigned long long bytes = strtoull(argv[3], &end, 10);
  if (end == argv[3] || *end != '\0') return 2;
  struct Report report = {malloc(bytes > 0 ? bytes : 1), 0, bytes};
  if (report.text == NULL) return 1;
  const int directory = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) return 1;
  if (forEachEntry(directory, buffer, sizeof buffer, visit, &report) != 0) return 1;
  memset(report.text + report.used, ' ', report.size - report.used);
  const int out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) return 1;
  for (size_t done = 0; done < report.size;) {  // one write, unless the kernel takes less at once
    const ssize_t wrote = write(out, report.text + done, report.size - done);
    if (wrote <= 0) return 1;
    done += (size_t)wrote;
  }
  return close(out) == 0 && close(directory) == 0 ? 0 : 1;
}
