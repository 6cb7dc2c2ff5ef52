#include "process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vantrel::os {

namespace {

class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { reset(); }
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }
  void reset(int fd = -1) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

bool holds_nul(const std::string& s) { return s.find('\0') != std::string::npos; }

// Starts the child; out_fd/err_fd become its descriptors 1 and 2 when given (>= 0).
int spawn(const Command& command, int out_fd, int err_fd, bool own_group, pid_t* pid) {
  // c_str() would cut an argument at its NUL silently and run something else than was asked.
  if (holds_nul(command.program)) return EINVAL;
  for (const auto& a : command.args)
    if (holds_nul(a)) return EINVAL;

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(command.program.c_str()));
  for (const auto& a : command.args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  if (int e = posix_spawn_file_actions_init(&actions)) return e;
  if (int e = posix_spawnattr_init(&attr)) {
    posix_spawn_file_actions_destroy(&actions);
    return e;
  }
  int e = posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (!e && out_fd >= 0) e = posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
  if (!e && err_fd >= 0) e = posix_spawn_file_actions_adddup2(&actions, err_fd, 2);
  // Descriptors that libraries opened without close-on-exec must not reach the child either.
  if (!e) e = posix_spawn_file_actions_addclosefrom_np(&actions, 3);

  // The child starts with default signal handling and nothing blocked, whatever this process set
  // (an ignored SIGPIPE, signals blocked in a worker thread).
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  if (own_group) flags |= POSIX_SPAWN_SETPGROUP;
  if (!e) e = posix_spawnattr_setsigmask(&attr, &none);
  if (!e) e = posix_spawnattr_setsigdefault(&attr, &all);
  if (!e && own_group) e = posix_spawnattr_setpgroup(&attr, 0);
  if (!e) e = posix_spawnattr_setflags(&attr, flags);
  if (!e) e = posix_spawnp(pid, command.program.c_str(), &actions, &attr, argv.data(), environ);

  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  return e;
}

int wait_for(pid_t pid, int* status, int options = 0) {
  for (;;) {
    pid_t r = waitpid(pid, status, options);
    if (r >= 0) return r;
    if (errno != EINTR) return -1;
  }
}

using Clock = std::chrono::steady_clock;

int remaining_ms(std::optional<Clock::time_point> deadline) {
  if (!deadline) return -1;
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Reads both pipes until each is closed; false when the deadline passed first.
bool drain(Fd& out, Fd& err, std::string& out_text, std::string& err_text,
           std::optional<Clock::time_point> deadline) {
  char buf[65536];
  while (out.get() >= 0 || err.get() >= 0) {
    // A child that keeps the pipes full would otherwise keep poll() answering past the bound.
    if (deadline && Clock::now() >= *deadline) return false;
    pollfd fds[2] = {{out.get(), POLLIN, 0}, {err.get(), POLLIN, 0}};  // a negative fd is skipped
    int n = poll(fds, 2, remaining_ms(deadline));
    if (n < 0) {
      if (errno == EINTR) continue;
      return true;  // cannot watch the pipes any longer: go on to the wait
    }
    if (n == 0) return false;
    Fd* pipes[2] = {&out, &err};
    std::string* texts[2] = {&out_text, &err_text};
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      ssize_t got = read(fds[i].fd, buf, sizeof buf);
      if (got > 0)
        texts[i]->append(buf, static_cast<std::size_t>(got));
      else if (got == 0 || (errno != EINTR && errno != EAGAIN))
        pipes[i]->reset();
    }
  }
  return true;
}

void record_status(int status, Finished& f) {
  if (WIFEXITED(status)) {
    f.exited = true;
    f.exit_code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    f.signal = WTERMSIG(status);
  }
}

}  // namespace

Result<Finished> run_and_capture(const Command& command, std::optional<std::chrono::milliseconds> bound) {
  int out_pipe[2], err_pipe[2];
  if (pipe2(out_pipe, O_CLOEXEC) != 0) return Result<Finished>::failure(errno);
  Fd out_r(out_pipe[0]), out_w(out_pipe[1]);
  if (pipe2(err_pipe, O_CLOEXEC) != 0) return Result<Finished>::failure(errno);
  Fd err_r(err_pipe[0]), err_w(err_pipe[1]);

  std::optional<Clock::time_point> deadline;
  if (bound) deadline = Clock::now() + *bound;

  pid_t pid = -1;
  if (int e = spawn(command, out_w.get(), err_w.get(), bound.has_value(), &pid)) return Result<Finished>::failure(e);
  // Our copies of the write ends must go, or the reads below never see the end.
  out_w.reset();
  err_w.reset();

  Finished f;
  bool in_time = drain(out_r, err_r, f.out, f.err, deadline);
  out_r.reset();
  err_r.reset();

  int status = 0;
  if (in_time && deadline) {
    // The pipes may close before the child ends: the wait is bounded as well.
    for (;;) {
      int r = wait_for(pid, &status, WNOHANG);
      if (r < 0) return Result<Finished>::failure(errno);
      if (r == pid) {
        record_status(status, f);
        return f;
      }
      if (remaining_ms(deadline) == 0) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    in_time = false;
  }
  if (!in_time) {
    f.timed_out = true;
    kill(-pid, SIGKILL);  // the whole group, so the children of a script do not live on either
    kill(pid, SIGKILL);
  }
  if (wait_for(pid, &status) < 0) return Result<Finished>::failure(errno);
  record_status(status, f);
  return f;
}

int start_detached(const Command& command) {
  pid_t pid = -1;
  if (int e = spawn(command, -1, -1, false, &pid)) return e;
  try {
    std::thread([pid] {
      int status;
      wait_for(pid, &status);
    }).detach();
  } catch (const std::system_error&) {
    // No thread to spare: the child stays a zombie until we exit, which harms nothing else.
  }
  return 0;
}

namespace {

constexpr std::size_t kKeptErrorBytes = 64 * 1024;

// Passes the child's standard error on and keeps its end. A program the child started may hold
// the pipe open long after the child is gone, so the child's end, not the pipe's, ends the watch.
void watch_child(pid_t pid, int err_fd, const std::function<void(const Finished&)>& on_end) {
  Fd err(err_fd);
  Finished f;
  char buf[8192];
  int status = 0;
  bool ended = false;
  while (err.get() >= 0) {
    pollfd p{err.get(), POLLIN, 0};
    const int n = poll(&p, 1, ended ? 0 : 250);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (ended || n < 0) break;
      const int r = wait_for(pid, &status, WNOHANG);
      if (r < 0) status = -1;
      ended = r == pid || r < 0;
      continue;
    }
    const ssize_t got = read(err.get(), buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    [[maybe_unused]] const ssize_t passed = write(STDERR_FILENO, buf, static_cast<std::size_t>(got));
    f.err.append(buf, static_cast<std::size_t>(got));
    if (f.err.size() > kKeptErrorBytes) f.err.erase(0, f.err.size() - kKeptErrorBytes);
  }
  err.reset();
  if (!ended && wait_for(pid, &status) != pid) status = -1;
  if (status != -1) record_status(status, f);
  on_end(f);
}

}  // namespace

int start_detached(const Command& command, std::function<void(const Finished&)> on_end) {
  int err_pipe[2];
  if (pipe2(err_pipe, O_CLOEXEC) != 0) return errno;
  Fd err_r(err_pipe[0]), err_w(err_pipe[1]);
  pid_t pid = -1;
  if (int e = spawn(command, -1, err_w.get(), false, &pid)) return e;
  err_w.reset();
  try {
    std::thread([pid, fd = err_r.get(), on_end = std::move(on_end)] { watch_child(pid, fd, on_end); }).detach();
    err_r.release();  // the thread's now
  } catch (const std::system_error&) {
    // No thread to spare: nobody hears of this child's end, and it stays a zombie until we exit.
  }
  return 0;
}

}  // namespace vantrel::os
