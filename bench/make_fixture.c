// Fills a directory with N entries under realistic long names, the same ones for the same seed on
// every machine: 5 to 40 characters, words with blanks and several dots, UTF-8 letters (some
// outside code page 437), about 15 % already valid 8.3 names, a few hidden names and directories,
// fixed sizes (sparse) and fixed times. Prints nothing; exits non-zero when an entry cannot be made.
//   make_fixture DIRECTORY COUNT [SEED]
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static uint64_t state;

// splitmix64: the same sequence everywhere, unlike rand().
static uint64_t next(void) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

static size_t below(size_t limit) { return (size_t)(next() % limit); }

static const char* const Words[] = {
    "Report", "invoice", "photo",  "IMG",     "Budget",   "meeting", "notes",   "draft",   "final",
    "backup", "Project", "scan",   "holiday", "data",     "export",  "summary", "v2",      "copy",
    "Résumé", "naïve",   "Über",   "café",    "Ångström", "señor",   "日本語",  "Москва",  "straße",
    "Q3",     "2024",    "README", "config",  "build",    "release", "Thesis",  "chapter", "log"};
static const char* const Extensions[] = {"txt", "pdf", "jpg", "JPEG", "docx", "tar.gz",     "md",
                                         "c",   "h",   "png", "mp3",  "csv",  "backup.old", "html"};
static const char Plain[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-";

// A name valid as 8.3 once upper-cased: 1 to 8 characters, maybe a dot and 1 to 3 more.
static void plainName(char* out) {
  size_t length = 1 + below(8), n = 0;
  for (size_t i = 0; i < length; ++i) out[n++] = Plain[below(sizeof Plain - 1)];
  if (below(4) != 0) {
    out[n++] = '.';
    size_t extension = 1 + below(3);
    for (size_t i = 0; i < extension; ++i) out[n++] = Plain[below(26)];
  }
  out[n] = '\0';
}

// Words joined by blanks, dots, dashes or underscores, a number now and then, an extension; cut to
// 5..40 bytes at a character boundary.
static void longName(char* out) {
  size_t limit = 5 + below(36), n = 0;
  static const char Joins[] = " ._-";
  if (below(50) == 0) out[n++] = '.';
  while (n < limit) {
    const char* word = Words[below(sizeof Words / sizeof *Words)];
    if (n > 0 && out[n - 1] != '.') out[n++] = Joins[below(4)];
    for (const char* c = word; *c && n < 60; ++c) out[n++] = *c;
    if (below(3) == 0) n += (size_t)snprintf(out + n, 12, "%zu", below(100000));
  }
  const char* extension = Extensions[below(sizeof Extensions / sizeof *Extensions)];
  size_t room = limit > strlen(extension) + 1 ? limit - strlen(extension) - 1 : 1;
  if (n > room) n = room;
  while (n > 1 && ((unsigned char)out[n] & 0xC0) == 0x80) --n;  // never cut a character in two
  if (n > 0 && (out[n - 1] == ' ' || out[n - 1] == '.')) out[n - 1] = '_';
  n += (size_t)sprintf(out + n, ".%s", extension);
  out[n] = '\0';
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: make_fixture DIRECTORY COUNT [SEED]\n");
    return 2;
  }
  const long count = atol(argv[2]);
  state = argc > 3 ? strtoull(argv[3], NULL, 10) : 16;
  if (mkdir(argv[1], 0755) != 0 && errno != EEXIST) {
    perror(argv[1]);
    return 1;
  }
  const int directory = open(argv[1], O_RDONLY | O_DIRECTORY);
  if (directory < 0) {
    perror(argv[1]);
    return 1;
  }
  char name[128];
  for (long made = 0; made < count;) {
    if (below(100) < 15)
      plainName(name);
    else
      longName(name);
    // Times from 2019 to 2024, an even number of seconds as DOS keeps them.
    const struct timespec times[2] = {{1546300800 + (time_t)below(189216000) / 2 * 2, 0},
                                      {1546300800 + (time_t)below(189216000) / 2 * 2, 0}};
    if (below(50) == 0) {
      if (mkdirat(directory, name, 0755) != 0) {
        if (errno == EEXIST) continue;
        perror(name);
        return 1;
      }
    } else {
      const int file = openat(directory, name, O_WRONLY | O_CREAT | O_EXCL, 0644);
      if (file < 0) {
        if (errno == EEXIST) continue;
        perror(name);
        return 1;
      }
      const off_t size = below(4) == 0 ? 0 : (off_t)below(1u << (below(24) + 1));
      if (ftruncate(file, size) != 0) perror(name);
      close(file);
    }
    if (utimensat(directory, name, times, 0) != 0) perror(name);
    ++made;
  }
  close(directory);
  return 0;
}
