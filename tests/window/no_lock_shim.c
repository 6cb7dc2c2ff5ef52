// Loaded with LD_PRELOAD: every open-file lock fails as on an NFS home without its lock service
// (ENOLCK). Every other fcntl call goes through unchanged.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>

typedef int (*fcntl_fn)(int, int, ...);

static int pass_on(int fd, int cmd, void* arg) {
  if (cmd == F_OFD_SETLK || cmd == F_OFD_SETLKW) {
    errno = ENOLCK;
    return -1;
  }
  static fcntl_fn real;
  if (!real) real = (fcntl_fn)dlsym(RTLD_NEXT, "fcntl");
  return real(fd, cmd, arg);
}

int fcntl(int fd, int cmd, ...) {
  va_list ap;
  va_start(ap, cmd);
  void* arg = va_arg(ap, void*);
  va_end(ap);
  return pass_on(fd, cmd, arg);
}

// The same call under the name that large-file builds link to.
int fcntl64(int fd, int cmd, ...) __attribute__((alias("fcntl")));
