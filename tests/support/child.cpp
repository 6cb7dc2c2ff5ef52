/*
 * Spawns and tracks child processes with posix_spawnp. environment_with builds a child's whole
 * environment from this process's, the Child constructor sends standard input to /dev/null and
 * each output stream to its Sink, and the destructor kills and reaps a child nobody waited for.
 * wait and ended keep the exit code once reaped; run_program chains these for a program whose
 * combined output is wanted.
 */
#include "child.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace vantrel::testing {
namespace {

// A bare name has no '=', so find gives npos and the whole entry is the name: "PATH" and
// "PATH=/bin" both give "PATH".
std::string name_of(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// A normal exit gives its status; a death by signal gives 128 plus the signal, so SIGKILL (9)
// gives 137.
int code_of(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

void direct(posix_spawn_file_actions_t& actions, int fd, const Sink& sink, int pipe_write) {
  switch (sink.kind) {
    case Sink::Kind::inherit: break;
    case Sink::Kind::pipe: posix_spawn_file_actions_adddup2(&actions, pipe_write, fd); break;
    case Sink::Kind::file:
      posix_spawn_file_actions_addopen(&actions, fd, sink.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      break;
    case Sink::Kind::appended:
      posix_spawn_file_actions_addopen(&actions, fd, sink.path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      break;
    // Standard error gets a copy of whatever descriptor 1 already became, which works because the
    // actions for 1 are added before those for 2.
    case Sink::Kind::with_output: posix_spawn_file_actions_adddup2(&actions, 1, fd); break;
  }
}

}  // namespace

std::vector<std::string> environment_with(const std::vector<std::string>& changes) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  for (const auto& change : changes) {
    const std::string name = name_of(change);
    // Every entry of that name goes, so with {"A=1", "B"} any A is replaced by A=1 and every B is
    // dropped.
    std::erase_if(env, [&](const std::string& entry) { return name_of(entry) == name; });
    if (change.find('=') != std::string::npos) env.push_back(change);
  }
  return env;
}

Child::Child(const std::vector<std::string>& argv, const std::vector<std::string>& env, Sink out, Sink err) {
  if (argv.empty()) throw std::invalid_argument("no program to start");
  // posix_spawnp takes non-const char*, so the strings are copied and the copies' buffers are
  // handed over.
  std::vector<std::string> arg_copy = argv, env_copy = env;
  std::vector<char*> args, envp;
  for (auto& a : arg_copy) args.push_back(a.data());
  args.push_back(nullptr);
  for (auto& e : env_copy) envp.push_back(e.data());
  envp.push_back(nullptr);

  int fds[2] = {-1, -1};
  const bool piped = out.kind == Sink::Kind::pipe || err.kind == Sink::Kind::pipe;
  // The pipe is close-on-exec; the dup2 copy at 1 or 2 does not keep that flag, so the child holds
  // the write end only where it was placed.
  if (piped && pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe: " + std::string(std::strerror(errno)));
  if (out.kind == Sink::Kind::with_output) throw std::invalid_argument("standard output cannot follow itself");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  direct(actions, 1, out, fds[1]);
  direct(actions, 2, err, fds[1]);
  const int rc = posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end must close, or read_all would never see end of file.
  if (piped) close(fds[1]);
  if (rc != 0) {
    if (piped) close(fds[0]);
    throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(rc));
  }
  output_ = fds[0];
}

Child::~Child() {
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    wait();
  }
  if (output_ >= 0) close(output_);
}

// The source is left with -1 for pid and pipe, so its destructor neither kills nor closes what now
// belongs here.
Child::Child(Child&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), output_(std::exchange(other.output_, -1)),
      reaped_(other.reaped_), code_(other.code_) {}

std::string Child::read_all() {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(output_, buffer, sizeof buffer);
    if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
    else if (n == 0 || errno != EINTR) break;
  }
  return text;
}

void Child::signal(int sig) const {
  if (pid_ > 0 && !reaped_) kill(pid_, sig);
}

int wait_child(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return code_of(status);
}

int Child::wait() {
  if (!reaped_) {
    code_ = wait_child(pid_);
    reaped_ = true;
  }
  return code_;
}

bool Child::ended(int* code) {
  if (!reaped_) {
    int status = 0;
    // WNOHANG gives 0 while the child runs, so only a return equal to the pid marks it ended.
    if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
    reaped_ = true;
    code_ = code_of(status);
  }
  if (code) *code = code_;
  return true;
}

RunResult run_program(const std::vector<std::string>& argv, const std::vector<std::string>& env_changes) {
  RunResult result;
  try {
    Child child(argv, environment_with(env_changes), Sink::pipe(), Sink::with_output());
    result.output = child.read_all();
    result.exit_code = child.wait();
  } catch (const std::runtime_error& e) {
    result.output = e.what();
  }
  return result;
}

}  // namespace vantrel::testing
