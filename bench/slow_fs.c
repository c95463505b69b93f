// A read-only passthrough file system that behaves like a network mount: every getattr and every
// lookup (the library answers a lookup with getattr) waits 1 ms before it answers, and the kernel
// keeps no attributes, entries or missing names between calls, so every fstatat is a round trip.
// Requests are served on several threads, as a network file system's would be. The benchmarks list
// a directory through it.
//   slow_fs SOURCE MOUNTPOINT [FUSE OPTIONS]      (unmount with fusermount3 -u MOUNTPOINT)
// Without -f it returns once the file system is mounted and serves it in the background.
#define _GNU_SOURCE
#define FUSE_USE_VERSION 31
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <fuse.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

static const struct timespec Delay = {0, 1000000};

// The source directory, opened once; the private data of every request.
struct Source {
  int directory;
};

static int sourceDirectory(void) {
  return ((const struct Source*)fuse_get_context()->private_data)->directory;
}

// A request's path relative to the source directory ("/" is the directory itself).
static const char* relative(const char* path) { return path[1] == '\0' ? "." : path + 1; }

static void roundTrip(void) {
  struct timespec left = Delay;
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

static void* slowInit(struct fuse_conn_info* connection, struct fuse_config* config) {
  config->use_ino = 1;
  config->attr_timeout = 0;
  config->entry_timeout = 0;
  config->negative_timeout = 0;
  // Entries come without attributes, so that each one's attributes cost a lookup of their own.
  connection->want &= ~(unsigned)(FUSE_CAP_READDIRPLUS | FUSE_CAP_READDIRPLUS_AUTO);
  return fuse_get_context()->private_data;
}

static int slowGetattr(const char* path, struct stat* info, struct fuse_file_info* file) {
  (void)file;
  roundTrip();
  return fstatat(sourceDirectory(), relative(path), info, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : -errno;
}

static int slowReadlink(const char* path, char* target, size_t size) {
  if (size == 0) return -EINVAL;
  const ssize_t length = readlinkat(sourceDirectory(), relative(path), target, size - 1);
  if (length < 0) return -errno;
  target[length] = '\0';
  return 0;
}

static int slowReaddir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t offset,
                       struct fuse_file_info* file, enum fuse_readdir_flags flags) {
  (void)offset, (void)file, (void)flags;
  const int fd = openat(sourceDirectory(), relative(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -errno;
  DIR* directory = fdopendir(fd);
  if (directory == NULL) {
    const int error = errno;
    close(fd);
    return -error;
  }
  int error = 0;
  for (;;) {
    errno = 0;
    const struct dirent* entry = readdir(directory);
    if (entry == NULL) {
      error = errno;
      break;
    }
    struct stat kind = {0};
    kind.st_ino = entry->d_ino;
    kind.st_mode = (mode_t)DTTOIF(entry->d_type);
    if (fill(buffer, entry->d_name, &kind, 0, 0) != 0) {
      error = ENOMEM;
      break;
    }
  }
  closedir(directory);
  return -error;
}

static int slowOpen(const char* path, struct fuse_file_info* file) {
  if ((file->flags & O_ACCMODE) != O_RDONLY) return -EROFS;
  const int fd = openat(sourceDirectory(), relative(path), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -errno;
  file->fh = (uint64_t)fd;
  return 0;
}

static int slowRead(const char* path, char* bytes, size_t size, off_t offset, struct fuse_file_info* file) {
  (void)path;
  const ssize_t got = pread((int)file->fh, bytes, size, offset);
  return got < 0 ? -errno : (int)got;
}

static int slowRelease(const char* path, struct fuse_file_info* file) {
  (void)path;
  close((int)file->fh);
  return 0;
}

static int slowStatfs(const char* path, struct statvfs* figures) {
  (void)path;
  return fstatvfs(sourceDirectory(), figures) == 0 ? 0 : -errno;
}

static const struct fuse_operations Operations = {
    .init = slowInit,
    .getattr = slowGetattr,
    .readlink = slowReadlink,
    .readdir = slowReaddir,
    .open = slowOpen,
    .read = slowRead,
    .release = slowRelease,
    .statfs = slowStatfs,
};

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: slow_fs SOURCE MOUNTPOINT [FUSE OPTIONS]\n");
    return 2;
  }
  static struct Source source;
  source.directory = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (source.directory < 0) {
    perror(argv[1]);
    return 1;
  }
  // The program name, the mount point and the caller's options, read-only.
  struct fuse_args args = FUSE_ARGS_INIT(0, NULL);
  if (fuse_opt_add_arg(&args, argv[0]) != 0 || fuse_opt_add_arg(&args, "-oro,fsname=dirka-slow-fs") != 0)
    return 1;
  for (int i = 2; i < argc; ++i) {
    if (fuse_opt_add_arg(&args, argv[i]) != 0) return 1;
  }
  const int result = fuse_main(args.argc, args.argv, &Operations, &source);
  fuse_opt_free_args(&args);
  return result;
}
