#pragma once
// The programs a test starts: one home for spawning, piping, waiting and killing them, so that
// every test starts its children the same way (standard input from /dev/null, descriptors of
// the test closed in the child, the environment given whole).
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace vantrel::testing {

// This process's environment with `changes` applied in order: "NAME=value" sets NAME, a bare
// "NAME" removes it.
std::vector<std::string> environment_with(const std::vector<std::string>& changes);

// Where one of a child's standard streams goes.
struct Sink {
  enum class Kind { inherit, pipe, file, appended, with_output };
  Kind kind = Kind::inherit;
  std::filesystem::path path;

  static Sink inherit() { return {}; }
  // Into the pipe that Child::output() reads; standard output and error may share it.
  static Sink pipe() { return {Kind::pipe, {}}; }
  static Sink file(std::filesystem::path p) { return {Kind::file, std::move(p)}; }       // truncated first
  static Sink appended(std::filesystem::path p) { return {Kind::appended, std::move(p)}; }
  static Sink with_output() { return {Kind::with_output, {}}; }  // standard error only: as standard output
};

class Child {
 public:
  // Starts argv[0] (looked up on PATH when it has no '/'); `env` is the child's whole
  // environment (see environment_with). Throws when it cannot start.
  Child(const std::vector<std::string>& argv, const std::vector<std::string>& env, Sink out = {}, Sink err = {});
  ~Child();  // a child still running is killed and reaped
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  Child(Child&& other) noexcept;
  Child& operator=(Child&&) = delete;

  pid_t pid() const { return pid_; }
  // The read end of the pipe, -1 without one.
  int output() const { return output_; }
  // Everything the pipe brings until the child and its children close it.
  std::string read_all();

  void signal(int sig) const;
  // Blocks until the child ends: its exit code, 128 + the signal that killed it.
  int wait();
  // Without blocking: whether the child has ended (its code in `code`).
  bool ended(int* code = nullptr);
  // Hands the child over to the caller, who must wait for it (wait_child); the pipe stays here.
  pid_t release() { return std::exchange(pid_, -1); }

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  bool reaped_ = false;
  int code_ = -1;
};

// Blocks until the released child `pid` ends: its exit code, 128 + the signal that killed it.
int wait_child(pid_t pid);

struct RunResult {
  int exit_code = -1;  // 128 + the signal when killed; -1 when it could not start
  std::string output;  // standard output and standard error together
};

// Runs a program to its end and gives what it wrote.
RunResult run_program(const std::vector<std::string>& argv, const std::vector<std::string>& env_changes = {});

}  // namespace vantrel::testing
