// Times commands in interleaved rounds, as pair_timer does, and prints the wall time and the CPU
// time (user + system, children included) of each, with the round-by-round ratios to the first
// command:
//   name  wall-median (p25-p75) ms  cpu-median (p25-p75) ms  wall-ratio (p25-p75)  cpu-ratio (p25-p75)
// The commands' output goes to /dev/null; one that exits non-zero stops the measurement.
//   cpu_pairs ROUNDS -- COMMAND1 ARGS -- COMMAND2 ARGS [-- ...]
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

static double seconds(struct timeval t) { return (double)t.tv_sec + (double)t.tv_usec / 1e6; }

// One run: wall and CPU time in milliseconds.
static void run(char** command, double* wall, double* cpu) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  struct timespec start, end;
  clock_gettime(CLOCK_MONOTONIC, &start);
  pid_t child;
  if (posix_spawnp(&child, command[0], &actions, NULL, command, environ) != 0) {
    fprintf(stderr, "cpu_pairs: cannot run %s\n", command[0]);
    exit(1);
  }
  int status;
  struct rusage usage;
  if (wait4(child, &status, 0, &usage) != child) exit(1);
  clock_gettime(CLOCK_MONOTONIC, &end);
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fprintf(stderr, "cpu_pairs: %s failed (status %d)\n", command[0], status);
    exit(1);
  }
  *wall = (double)(end.tv_sec - start.tv_sec) * 1e3 + (double)(end.tv_nsec - start.tv_nsec) / 1e6;
  *cpu = (seconds(usage.ru_utime) + seconds(usage.ru_stime)) * 1e3;
}

static void summary(double* values, int rounds) {
  printf("  %9.2f (%.2f-%.2f)", quantile(values, rounds, 0.5), quantile(values, rounds, 0.25),
         quantile(values, rounds, 0.75));
}

int main(int argc, char** argv) {
  if (argc < 4 || strcmp(argv[2], "--") != 0) {
    fprintf(stderr, "usage: cpu_pairs ROUNDS -- COMMAND ARGS [-- COMMAND ARGS ...]\n");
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
  double* wall = calloc((size_t)(rounds * count), sizeof *wall);
  double* cpu = calloc((size_t)(rounds * count), sizeof *cpu);
  double* scratch = calloc((size_t)rounds, sizeof *scratch);
  double ignored;
  // One warm-up round fills the caches; it is not counted.
  for (int c = 0; c < count; ++c) run(commands[c], &ignored, &ignored);
  for (int r = 0; r < rounds; ++r) {
    for (int c = 0; c < count; ++c) run(commands[c], &wall[r * count + c], &cpu[r * count + c]);
  }
  printf("%-4s  %-26s  %-26s  %-22s  %-22s\n", "cmd", "wall ms (quartiles)", "cpu ms (quartiles)",
         "wall / first", "cpu / first");
  for (int c = 0; c < count; ++c) {
    printf("%-4d", c + 1);
    for (int r = 0; r < rounds; ++r) scratch[r] = wall[r * count + c];
    summary(scratch, rounds);
    for (int r = 0; r < rounds; ++r) scratch[r] = cpu[r * count + c];
    summary(scratch, rounds);
    for (int r = 0; r < rounds; ++r) scratch[r] = wall[r * count + c] / wall[r * count];
    summary(scratch, rounds);
    for (int r = 0; r < rounds; ++r) scratch[r] = cpu[r * count + c] / (cpu[r * count] > 0 ? cpu[r * count] : 1);
    summary(scratch, rounds);
    printf("\n");
  }
  return 0;
}
