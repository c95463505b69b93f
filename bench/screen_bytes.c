// Counts the bytes a program writes to a terminal. The command runs on a pseudo-terminal of ROWS x
// COLUMNS with default modes; its cursor-position query is answered with the cursor on row 1, and
// KEYS spaces follow the answer as keys typed ahead for its page prompts. Prints the number of
// bytes the command wrote (and copies them to the file COPY when one is named); exits non-zero when
// it cannot run or does not exit with status 0.
//   screen_bytes ROWS COLUMNS KEYS [COPY] -- COMMAND ARGS
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

static const char Query[] = "\x1b[6n";
static const char Answer[] = "\x1b[1;1R";

static int writeAll(int fd, const char* bytes, size_t length) {
  while (length > 0) {
    const ssize_t done = write(fd, bytes, length);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return -1;
    bytes += done;
    length -= (size_t)done;
  }
  return 0;
}

static void runOnTerminal(const char* terminal, char** command) {
  setsid();
  const int fd = open(terminal, O_RDWR);
  if (fd < 0 || ioctl(fd, TIOCSCTTY, 0) != 0) _exit(126);
  for (int target = 0; target <= 2; ++target) dup2(fd, target);
  if (fd > 2) close(fd);
  execvp(command[0], command);
  _exit(127);
}

// Answers the first query with the cursor position and the keys typed ahead.
static int answer(int master, int keys) {
  char* typed = malloc(sizeof Answer + (size_t)keys);
  if (typed == NULL) return -1;
  memcpy(typed, Answer, sizeof Answer - 1);
  memset(typed + sizeof Answer - 1, ' ', (size_t)keys);
  const int result = writeAll(master, typed, sizeof Answer - 1 + (size_t)keys);
  free(typed);
  return result;
}

int main(int argc, char** argv) {
  const int dashes = argc > 5 && strcmp(argv[5], "--") == 0 ? 5 : 4;
  if (argc < dashes + 2 || strcmp(argv[dashes], "--") != 0) {
    fprintf(stderr, "usage: screen_bytes ROWS COLUMNS KEYS [COPY] -- COMMAND ARGS\n");
    return 2;
  }
  char** command = &argv[dashes + 1];
  FILE* copy = dashes == 5 ? fopen(argv[4], "wb") : NULL;
  if (dashes == 5 && copy == NULL) {
    perror(argv[4]);
    return 1;
  }
  const struct winsize size = {.ws_row = (unsigned short)atoi(argv[1]),
                               .ws_col = (unsigned short)atoi(argv[2])};
  const int keys = atoi(argv[3]);
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 || ioctl(master, TIOCSWINSZ, &size) != 0) {
    perror("screen_bytes: pseudo-terminal");
    return 1;
  }
  const char* terminal = ptsname(master);
  const pid_t child = fork();
  if (child < 0) return 1;
  if (child == 0) {
    close(master);
    runOnTerminal(terminal, command);
  }
  long long total = 0;
  // The end of the last read, so that a query split over two reads is still seen.
  char window[sizeof Query * 2 + 4096];
  size_t kept = 0;
  int answered = 0;
  for (;;) {
    const ssize_t got = read(master, window + kept, sizeof window - kept - 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // EIO once the command and its children have closed the terminal
    total += got;
    if (copy != NULL && fwrite(window + kept, 1, (size_t)got, copy) != (size_t)got) return 1;
    kept += (size_t)got;
    window[kept] = '\0';
    if (!answered && strstr(window, Query) != NULL) {
      if (answer(master, keys) != 0) return 1;
      answered = 1;
    }
    const size_t tail = sizeof Query - 2;
    if (kept > tail) {
      memmove(window, window + kept - tail, tail);
      kept = tail;
    }
  }
  if (copy != NULL && fclose(copy) != 0) return 1;
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fprintf(stderr, "screen_bytes: %s failed (status %d)\n", command[0], status);
    return 1;
  }
  printf("%lld\n", total);
  return 0;
}
