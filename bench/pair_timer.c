// Times several commands in interleaved rounds (A B C, A B C, ...), so that every command meets the
// same load on a shared machine, and prints one line per command:
//   median p25 p75 (wall microseconds)  peak-resident-KiB  ratio-to-first p25 p75  ratio-to-second p25 p75
// The ratios are taken round by round (this run of the command against the same round's run of the
// first or second command) and their median and quartiles printed. A command that exits non-zero
// stops the measurement. Standard output and error of the commands go to /dev/null.
//   pair_timer ROUNDS -- COMMAND1 ARGS -- COMMAND2 ARGS [-- ...]
#define _GNU_SOURCE
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

enum { MaxCommands = 16 };

static int compare(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return x < y ? -1 : x > y;
}

static double quantile(double* values, int count, double q) {
  qsort(values, (size_t)count, sizeof *values, compare);
  const double position = q * (count - 1);
  const int low = (int)position;
  const double fraction = position - low;
  return low + 1 < count ? values[low] * (1 - fraction) + values[low + 1] * fraction : values[low];
}

// One run: wall time in microseconds and the peak resident set in KiB.
static double run(char** command, long* peakKib) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  struct timespec start, end;
  clock_gettime(CLOCK_MONOTONIC, &start);
  pid_t child;
  if (posix_spawnp(&child, command[0], &actions, NULL, command, environ) != 0) {
    fprintf(stderr, "pair_timer: cannot run %s\n", command[0]);
    exit(1);
  }
  int status;
  struct rusage usage;
  if (wait4(child, &status, 0, &usage) != child) exit(1);
  clock_gettime(CLOCK_MONOTONIC, &end);
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fprintf(stderr, "pair_timer: %s failed (status %d)\n", command[0], status);
    exit(1);
  }
  if (usage.ru_maxrss > *peakKib) *peakKib = usage.ru_maxrss;
  return (double)(end.tv_sec - start.tv_sec) * 1e6 + (double)(end.tv_nsec - start.tv_nsec) / 1e3;
}

int main(int argc, char** argv) {
  if (argc < 4 || strcmp(argv[2], "--") != 0) {
    fprintf(stderr, "usage: pair_timer ROUNDS -- COMMAND ARGS [-- COMMAND ARGS ...]\n");
    return 2;
  }
  const int rounds = atoi(argv[1]);
  char** commands[MaxCommands];
  int count = 0;
  for (int i = 2; i < argc; ++i) {
    if (strcmp(argv[i], "--") != 0) continue;
    argv[i] = NULL;
    if (count == MaxCommands) return 2;
    commands[count++] = &argv[i + 1];
  }
  if (rounds < 1 || count < 1) return 2;
  double* times = calloc((size_t)(rounds * count), sizeof *times);
  double* scratch = calloc((size_t)rounds, sizeof *scratch);
  long peak[MaxCommands] = {0};
  // One warm-up round fills the caches; it is not counted.
  for (int c = 0; c < count; ++c) run(commands[c], &peak[c]);
  for (int r = 0; r < rounds; ++r) {
    for (int c = 0; c < count; ++c) times[r * count + c] = run(commands[c], &peak[c]);
  }
  for (int c = 0; c < count; ++c) {
    for (int r = 0; r < rounds; ++r) scratch[r] = times[r * count + c];
    printf("%.0f %.0f %.0f %ld", quantile(scratch, rounds, 0.5), quantile(scratch, rounds, 0.25),
           quantile(scratch, rounds, 0.75), peak[c]);
    for (int base = 0; base < 2; ++base) {
      const int b = base < count ? base : 0;
      for (int r = 0; r < rounds; ++r) scratch[r] = times[r * count + c] / times[r * count + b];
      printf(" %.3f %.3f %.3f", quantile(scratch, rounds, 0.5), quantile(scratch, rounds, 0.25),
             quantile(scratch, rounds, 0.75));
    }
    printf("\n");
  }
  return 0;
}
