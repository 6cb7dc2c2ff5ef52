#include "folder_lock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "os_error.h"

namespace vantrel::os {
namespace {

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether `path` still leads to the open file `fd`.
bool names_file(const std::filesystem::path& path, int fd) {
  struct stat by_name {}, open_file {};
  return stat(path.c_str(), &by_name) == 0 && fstat(fd, &open_file) == 0 && same_file(by_name, open_file);
}

// The locking call fails like this where the file system cannot lock at all: ENOLCK on an NFS
// mount without its lock service, the others where open-file locks are not offered.
bool locks_unsupported(int err) { return err == ENOLCK || err == ENOTSUP || err == ENOSYS || err == EINVAL; }

// Whether process `pid` holds a write lock through an open file of its own on `file`. The
// kernel does not name the owner of an open-file lock; the process's fd table does.
bool holds_lock_on(pid_t pid, const struct stat& file) {
  const std::string proc = "/proc/" + std::to_string(pid);
  DIR* fds = opendir((proc + "/fd").c_str());
  if (!fds) return false;
  bool holds = false;
  while (dirent* e = readdir(fds)) {
    if (e->d_name[0] == '.') continue;
    struct stat target {};
    if (stat((proc + "/fd/" + e->d_name).c_str(), &target) != 0 || !same_file(target, file)) continue;
    std::ifstream info(proc + "/fdinfo/" + e->d_name);
    for (std::string line; !holds && std::getline(info, line);) {
      holds = line.rfind("lock:", 0) == 0 && line.find("OFDLCK") != std::string::npos &&
              line.find("WRITE") != std::string::npos;
    }
    if (holds) break;
  }
  closedir(fds);
  return holds;
}

// After the process id: nothing while it starts, then one of these, each as long as the other
// so that a record written over in place never leaves a tail of the one before.
constexpr std::string_view kRunning = " running\n";
constexpr std::string_view kClosing = " closing\n";
static_assert(kRunning.size() == kClosing.size());

struct Record {
  pid_t pid = 0;
  std::string_view mark = "\n";
};

// The holder's record as it wrote it ("PID\n", "PID running\n" or "PID closing\n"), when that
// process is seen holding the file: the record may still be a killed copy's, read before the new
// holder wrote its own.
Record read_holder(int fd) {
  char text[32] = {};
  ssize_t n = pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return {};
  char* end = nullptr;
  long pid = std::strtol(text, &end, 10);
  if (pid <= 0 || end == text) return {};
  const std::string_view rest(end);
  if (rest != "\n" && rest != kRunning && rest != kClosing) return {};
  struct stat file {};
  if (fstat(fd, &file) != 0 || !holds_lock_on(static_cast<pid_t>(pid), file)) return {};
  return {static_cast<pid_t>(pid), rest == kRunning ? kRunning : rest == kClosing ? kClosing : "\n"};
}

}  // namespace

FolderLock FolderLock::take(const std::filesystem::path& file) {
  FolderLock lock;
  lock.file_ = file;
  auto fail = [&](const std::string& what, int err, State state = State::failed) {
    if (lock.fd_ >= 0) close(lock.fd_);
    lock.fd_ = -1;
    lock.state_ = state;
    lock.error_ = what + " " + file.string() + ": " + error_detail(err);
    return std::move(lock);
  };
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) return fail("cannot create the folder of", ec.value());
  // A tidy-up may swap the file between our open and our lock: a few tries, each on the file
  // that the name leads to once it is locked.
  for (int attempt = 0; attempt < 5; ++attempt) {
    // Close-on-exec: a child (the print engine, a viewer) must never keep the lock alive.
    lock.fd_ = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock.fd_ < 0) return fail("cannot open", errno);

    // A lock of the open file, not of the process: a second take in this process meets it too.
    struct flock whole = {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (fcntl(lock.fd_, F_OFD_SETLK, &whole) != 0) {
      const int err = errno;
      if (locks_unsupported(err)) return fail("cannot lock", err, State::failed_unsupported);
      if (err != EAGAIN && err != EACCES) return fail("cannot lock", err);
      lock.state_ = State::busy;
      const Record record = read_holder(lock.fd_);
      lock.holder_ = record.pid;
      lock.holder_mark_ = record.mark == kRunning ? Mark::running : record.mark == kClosing ? Mark::closing : Mark::starting;
      close(lock.fd_);
      lock.fd_ = -1;
      return lock;
    }
    if (!names_file(file, lock.fd_)) {
      close(lock.fd_);
      lock.fd_ = -1;
      continue;
    }
    lock.state_ = State::held;
    // Who holds it, for a later start to name; written only once the lock is ours. The lock
    // alone keeps a second copy out: a record that cannot be written (a full disk) is only
    // told of, and a later start then finds no holder named.
    // Written over the old record, then cut to its length: the room the old one had is used.
    const std::string pid = std::to_string(getpid()) + "\n";
    const ssize_t n = pwrite(lock.fd_, pid.data(), pid.size(), 0);
    if (n != static_cast<ssize_t>(pid.size())) {
      lock.error_ = "cannot write " + file.string() + ": " + error_detail(n < 0 ? errno : ENOSPC);
      (void)!ftruncate(lock.fd_, 0);  // never a part of a number
    } else if (ftruncate(lock.fd_, static_cast<off_t>(pid.size())) != 0) {
      lock.error_ = "cannot write " + file.string() + ": " + error_detail(errno);
    }
    return lock;
  }
  return fail("cannot lock", EAGAIN);
}

FolderLock::Renewal FolderLock::renew() {
  if (fd_ < 0 || state_ != State::held || names_file(file_, fd_)) return Renewal::kept;
  FolderLock now = take(file_);
  if (now.state_ != State::held) return Renewal::lost;
  close(fd_);  // the old file: nobody finds it by its name any more
  fd_ = now.fd_;
  now.fd_ = -1;
  write_mark();
  return Renewal::retaken;
}

void FolderLock::mark_running() {
  mark_ = Mark::running;
  write_mark();
}

void FolderLock::mark_closing() {
  mark_ = Mark::closing;
  write_mark();
}

void FolderLock::write_mark() {
  if (fd_ < 0 || state_ != State::held || mark_ == Mark::starting) return;
  // Written over the record in place: it only grows, and the room its block has is enough on
  // a full disk too.
  const std::string record = std::to_string(getpid()) + std::string(mark_ == Mark::running ? kRunning : kClosing);
  (void)!pwrite(fd_, record.data(), record.size(), 0);
}

void FolderLock::release() {
  if (fd_ < 0) return;
  (void)!ftruncate(fd_, 0);
  close(fd_);
  fd_ = -1;
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : file_(std::move(other.file_)), fd_(other.fd_), state_(other.state_), holder_(other.holder_),
      holder_mark_(other.holder_mark_), mark_(other.mark_), error_(std::move(other.error_)) {
  other.fd_ = -1;
}

FolderLock::~FolderLock() { release(); }

}  // namespace vantrel::os
