#include "folder_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

#include "os_error.h"

namespace vantrel::os {
namespace {

pid_t read_holder(int fd) {
  char text[32] = {};
  ssize_t n = pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return 0;
  char* end = nullptr;
  long pid = std::strtol(text, &end, 10);
  return pid > 0 && end != text && *end == '\n' ? static_cast<pid_t>(pid) : 0;
}

}  // namespace

FolderLock FolderLock::take(const std::filesystem::path& file) {
  FolderLock lock;
  auto fail = [&](const std::string& what, int err) {
    lock.state_ = State::failed;
    lock.error_ = what + " " + file.string() + ": " + error_detail(err);
    return std::move(lock);
  };
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) return fail("cannot create the folder of", ec.value());
  // Close-on-exec: a child (the print engine, a viewer) must never keep the lock alive.
  lock.fd_ = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lock.fd_ < 0) return fail("cannot open", errno);

  // A lock of the open file, not of the process: a second take in this process meets it too.
  struct flock whole = {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  if (fcntl(lock.fd_, F_OFD_SETLK, &whole) != 0) {
    if (errno != EAGAIN && errno != EACCES) return fail("cannot lock", errno);
    lock.state_ = State::busy;
    lock.holder_ = read_holder(lock.fd_);
    close(lock.fd_);
    lock.fd_ = -1;
    return lock;
  }
  lock.state_ = State::held;
  // Who holds it, for a later start to name; the lock itself does not depend on it.
  const std::string pid = std::to_string(getpid()) + "\n";
  if (ftruncate(lock.fd_, 0) != 0 || pwrite(lock.fd_, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
    return fail("cannot write", errno);
  }
  return lock;
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd_(other.fd_), state_(other.state_), holder_(other.holder_), error_(std::move(other.error_)) {
  other.fd_ = -1;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace vantrel::os
