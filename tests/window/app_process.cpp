/*
 * Starts the application under test with posix_spawn, with standard input from /dev/null and its
 * output and errors in per-start files under the work folder, and lets tests wait for its exit or
 * for a marked line of output. wait_exit and wait_output both reap the child with WNOHANG and
 * store its status in status_, so later calls return that stored status. The destructor kills and
 * reaps a child that was never seen to end.
 */
#include "app_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <thread>

extern char** environ;

namespace vantrel::testing {
namespace {

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

AppProcess::AppProcess(const std::filesystem::path& work,
                       std::map<std::string, std::optional<std::string>> env,
                       std::vector<std::string> args) {
  // Counts starts across all instances, so that children sharing one work folder get their own
  // stdout-N and stderr-N files.
  static int serial = 0;
  ++serial;
  out_ = work / ("stdout-" + std::to_string(serial));
  err_ = work / ("stderr-" + std::to_string(serial));

  std::vector<std::string> vars;
  for (char** e = environ; *e; ++e) {
    std::string var = *e;
    // Keeps each inherited variable whose name is not a key of env, so a key mapped to nullopt
    // removes the variable and a key with a value replaces it.
    if (!env.count(var.substr(0, var.find('=')))) vars.push_back(var);
  }
  for (const auto& [key, value] : env) {
    if (value) vars.push_back(key + "=" + *value);
  }
  // envp and argv point into vars, exe and args, which therefore must stay alive until posix_spawn
  // returns.
  std::vector<char*> envp;
  for (auto& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);

  std::string exe = VANTREL_EXECUTABLE;
  std::vector<char*> argv{exe.data()};
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int rc = posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + exe);
}

AppProcess::~AppProcess() {
  // Only a child not yet reaped is killed and waited for, so no zombie is left behind.
  if (!status_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

std::optional<int> AppProcess::wait_exit(int seconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!status_) {
    int st = 0;
    pid_t r = waitpid(pid_, &st, WNOHANG);
    if (r == pid_) {
      // A death by signal is recorded as 128 plus the signal number, so SIGKILL (9) gives 137.
      status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
      break;
    }
    if (std::chrono::steady_clock::now() > until) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return status_;
}

std::optional<std::string> AppProcess::wait_output(const std::string& marker, int seconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    std::string text = out();
    // Returns the text between the marker and the end of its line, so marker "test eval" in "test
    // eval: 1\n" gives ": 1"; a marker whose line is not complete yet is waited for.
    if (auto at = text.find(marker); at != std::string::npos) {
      auto end = text.find('\n', at);
      if (end != std::string::npos) return text.substr(at + marker.size(), end - at - marker.size());
    }
    // After the exit is recorded the output is read once more on the next turn, so a line written
    // just before exiting is still found.
    if (status_ || std::chrono::steady_clock::now() > until) return std::nullopt;
    int st = 0;
    if (waitpid(pid_, &st, WNOHANG) == pid_) status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

std::string AppProcess::out() const { return slurp(out_); }
std::string AppProcess::err() const { return slurp(err_); }

void remove_app_folder(const std::filesystem::path& folder) {
  std::error_code ec;
  // Retries remove_all up to 50 times, 100 ms apart (about five seconds), while the folder still
  // exists; errors are only held in ec.
  for (int i = 0; i < 50 && (std::filesystem::remove_all(folder, ec), std::filesystem::exists(folder)); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

}  // namespace vantrel::testing
