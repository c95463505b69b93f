// Reading a directory the cheapest way Linux offers, for the floor programs: getdents64 into one
// buffer, every entry but "." and ".." handed to a callback with the directory's descriptor.
#ifndef DIRKA_BENCH_DIRENTS_H
#define DIRKA_BENCH_DIRENTS_H

#include <sys/syscall.h>
#include <unistd.h>

struct linux_dirent64 {
  unsigned long long d_ino;
  long long d_off;
  unsigned short d_reclen;
  unsigned char d_type;
  char d_name[];
};

// Calls visit(directory, name, context) for every entry; returns 0, or -1 when a read fails.
static inline int forEachEntry(int directory, char* buffer, size_t size,
                               void (*visit)(int directory, const char* name, void* context), void* context) {
  for (;;) {
    const long got = syscall(SYS_getdents64, directory, buffer, size);
    if (got < 0) return -1;
    if (got == 0) return 0;
    for (long at = 0; at < got;) {
      const struct linux_dirent64* entry = (const struct linux_dirent64*)(buffer + at);
      at += entry->d_reclen;
      const char* name = entry->d_name;
      if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
      visit(directory, name, context);
    }
  }
}

#endif
