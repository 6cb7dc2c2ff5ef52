/*
 * Creates a file only where nothing stood, then vets the opened descriptor itself before handing
 * it back.
 */
#include "new_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel::os {

bool is_own_single_file(int fd) {
  struct stat st;
  return fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() && st.st_nlink == 1;
}

Result<int> create_new_file(const std::string& path, mode_t mode) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
  if (fd < 0) return Result<int>::failure(errno);
  // A second hard link added since creation fails this check and is reported as EEXIST.
  if (!is_own_single_file(fd)) {
    close(fd);
    return Result<int>::failure(EEXIST);
  }
  return fd;
}

}  // namespace vantrel::os
