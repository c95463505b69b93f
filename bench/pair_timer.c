// Times several commands in interleaved rounds (A B C, A B C, ...), so that every command meets the
// same load on a shared machine, after one warm-up round that is not counted. For every command it
// measures the wall time and the processor time (user + system, from the rusage wait4 returns for
// the child, all its threads included) and prints one line:
//   wall: median p25 p75   cpu: median p25 p75   peak-resident-KiB
// (times in microseconds), followed, for every command R of the list in order (itself included), by
//   wall-ratio-to-R: median p25 p75   cpu-ratio-to-R: median p25 p75
// The ratios are taken round by round (this run of the command against the same round's run of R)
// and their median and quartiles printed. A command that exits non-zero stops the measurement.
//   pair_timer ROUNDS -- [--cpus=LIST] [--stdout=FILE] COMMAND ARGS [-- ...]
// Options right after a "--" apply to that command: --cpus=LIST runs it on those processors only
// (a list as taskset -c takes it, e.g. 3 or 2-8 or 0,2,4-6), --stdout=FILE sends its standard output
// to FILE (made or truncated by the command's own run, as the shell's > does), otherwise to
// /dev/null. Standard error always goes to /dev/null. A command's arguments cannot be "--".
#define _GNU_SOURCE
#include <fcntl.h>
#include <sched.h>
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

struct Command {
  char** argv;
  const char* output;  // standard output, /dev/null when not named
  int pinned;          // whether cpus holds the processors to run on
  cpu_set_t cpus;
};

struct Sample {
  double wall, cpu;  // microseconds
};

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

static void printQuartiles(const char* format, double* values, int count) {
  const double median = quantile(values, count, 0.5);
  printf(format, median, quantile(values, count, 0.25), quantile(values, count, 0.75));
}

// A processor list such as "3", "2-8" or "0,2,4-6"; returns 0 when it is not one or names none.
static int parseCpus(const char* list, cpu_set_t* cpus) {
  CPU_ZERO(cpus);
  for (const char* at = list;;) {
    char* end;
    const long first = strtol(at, &end, 10);
    long last = first;
    if (end == at || first < 0) return 0;
    if (*end == '-') {
      at = end + 1;
      last = strtol(at, &end, 10);
      if (end == at || last < first) return 0;
    }
    if (last >= CPU_SETSIZE) return 0;
    for (long cpu = first; cpu <= last; ++cpu) CPU_SET((int)cpu, cpus);
    if (*end == '\0') break;
    if (*end != ',') return 0;
    at = end + 1;
  }
  return CPU_COUNT(cpus) > 0;
}

static double microseconds(struct timeval t) { return (double)t.tv_sec * 1e6 + (double)t.tv_usec; }

// One run of a command. The child inherits the processors it may run on from this process, so the
// mask is set around the spawn and put back after it.
static struct Sample run(const struct Command* command, long* peakKib) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, command->output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  cpu_set_t own;
  if (command->pinned && (sched_getaffinity(0, sizeof own, &own) != 0 ||
                          sched_setaffinity(0, sizeof command->cpus, &command->cpus) != 0)) {
    fprintf(stderr, "pair_timer: cannot run %s on the processors asked for\n", command->argv[0]);
    exit(1);
  }
  struct timespec start, end;
  clock_gettime(CLOCK_MONOTONIC, &start);
  pid_t child;
  const int spawned = posix_spawnp(&child, command->argv[0], &actions, NULL, command->argv, environ);
  if (command->pinned && sched_setaffinity(0, sizeof own, &own) != 0) exit(1);
  if (spawned != 0) {
    fprintf(stderr, "pair_timer: cannot run %s\n", command->argv[0]);
    exit(1);
  }
  int status;
  struct rusage usage;
  if (wait4(child, &status, 0, &usage) != child) exit(1);
  clock_gettime(CLOCK_MONOTONIC, &end);
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fprintf(stderr, "pair_timer: %s failed (status %d)\n", command->argv[0], status);
    exit(1);
  }
  if (usage.ru_maxrss > *peakKib) *peakKib = usage.ru_maxrss;
  const struct Sample sample = {
      (double)(end.tv_sec - start.tv_sec) * 1e6 + (double)(end.tv_nsec - start.tv_nsec) / 1e3,
      microseconds(usage.ru_utime) + microseconds(usage.ru_stime)};
  return sample;
}

// Splits the arguments at every "--" into commands and takes each command's own options.
static int parseCommands(int argc, char** argv, struct Command* commands) {
  int count = 0;
  for (int i = 2; i < argc; ++i) {
    if (strcmp(argv[i], "--") != 0) continue;
    argv[i] = NULL;
    if (count == MaxCommands) return -1;
    struct Command* command = &commands[count++];
    command->output = "/dev/null";
    command->pinned = 0;
    int at = i + 1;
    for (; at < argc; ++at) {
      if (strncmp(argv[at], "--cpus=", 7) == 0) {
        if (!parseCpus(argv[at] + 7, &command->cpus)) return -1;
        command->pinned = 1;
      } else if (strncmp(argv[at], "--stdout=", 9) == 0) {
        command->output = argv[at] + 9;
      } else {
        break;
      }
    }
    if (at == argc || strcmp(argv[at], "--") == 0) return -1;
    command->argv = &argv[at];
  }
  return count;
}

static double ratio(double value, double reference) { return value / (reference > 0 ? reference : 1); }

int main(int argc, char** argv) {
  struct Command commands[MaxCommands];
  const int rounds = argc > 1 ? atoi(argv[1]) : 0;
  const int count = argc > 3 && strcmp(argv[2], "--") == 0 ? parseCommands(argc, argv, commands) : -1;
  if (rounds < 1 || count < 1) {
    fprintf(stderr,
            "usage: pair_timer ROUNDS -- [--cpus=LIST] [--stdout=FILE] COMMAND ARGS "
            "[-- [--cpus=LIST] [--stdout=FILE] COMMAND ARGS ...]\n");
    return 2;
  }
  struct Sample* samples = calloc((size_t)(rounds * count), sizeof *samples);
  double* scratch = calloc((size_t)rounds, sizeof *scratch);
  if (samples == NULL || scratch == NULL) return 1;
  long peak[MaxCommands] = {0};
  for (int c = 0; c < count; ++c) run(&commands[c], &peak[c]);
  for (int r = 0; r < rounds; ++r) {
    for (int c = 0; c < count; ++c) samples[r * count + c] = run(&commands[c], &peak[c]);
  }
  for (int c = 0; c < count; ++c) {
    for (int r = 0; r < rounds; ++r) scratch[r] = samples[r * count + c].wall;
    printQuartiles("%.0f %.0f %.0f", scratch, rounds);
    for (int r = 0; r < rounds; ++r) scratch[r] = samples[r * count + c].cpu;
    printQuartiles(" %.0f %.0f %.0f", scratch, rounds);
    printf(" %ld", peak[c]);
    for (int b = 0; b < count; ++b) {
      for (int r = 0; r < rounds; ++r)
        scratch[r] = ratio(samples[r * count + c].wall, samples[r * count + b].wall);
      printQuartiles(" %.3f %.3f %.3f", scratch, rounds);
      for (int r = 0; r < rounds; ++r)
        scratch[r] = ratio(samples[r * count + c].cpu, samples[r * count + b].cpu);
      printQuartiles(" %.3f %.3f %.3f", scratch, rounds);
    }
    printf("\n");
  }
  return 0;
}
