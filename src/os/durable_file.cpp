/*
 * Replaces a file atomically: bytes go to a unique temporary file beside it, which is synced,
 * closed and renamed over the target; syncing the folder then makes the rename itself durable.
 */
#include "durable_file.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace vantrel::os {

namespace {

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write returning 0 sets no errno, so EIO is set for the caller to report.
      if (n == 0) errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

int replace_file_durably(const std::filesystem::path& path, std::string_view bytes) {
  std::string aside = path.string() + ".XXXXXX";
  const int fd = mkostemp(aside.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  int err = 0;
  if (!write_all(fd, bytes) || fsync(fd) != 0) err = errno;
  if (close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && rename(aside.c_str(), path.c_str()) != 0) err = errno;
  // Any failure up to the rename removes the temporary file, leaving the target untouched.
  if (err != 0) {
    unlink(aside.c_str());
    return err;
  }
  // The new name itself must reach the disk too.
  const std::string folder = path.parent_path().empty() ? "." : path.parent_path().string();
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return errno;
  if (fsync(dir) != 0) err = errno;
  close(dir);
  return err;
}

}  // namespace vantrel::os
