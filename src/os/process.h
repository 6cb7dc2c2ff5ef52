#pragma once
// Child processes: started with posix_spawn and their arguments one by one (never through a
// shell), standard input from /dev/null, every other descriptor of ours closed in the child.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "os_error.h"

namespace vantrel::os {

struct Command {
  std::string program;            // a path, or a bare name looked up in PATH
  std::vector<std::string> args;  // after the program name, each one argument as it stands
};

// What a waited-for child left behind.
struct Finished {
  bool exited = false;   // ended by itself (exit_code is valid) rather than by a signal
  int exit_code = -1;
  int signal = 0;
  bool timed_out = false;  // the bound passed: the child and its process group were killed
  std::string out;
  std::string err;

  bool succeeded() const { return exited && exit_code == 0 && !timed_out; }
};

// Runs the command with standard output and standard error on two pipes that are read together to
// their end, then waits for it. With a bound, the child runs in a process group of its own, and
// when the bound passes that group is killed and the child reaped. Fails with the errno of the
// start (ENOENT for a missing program, EINVAL for an argument holding NUL), the pipes or the wait.
Result<Finished> run_and_capture(const Command& command,
                                 std::optional<std::chrono::milliseconds> bound = std::nullopt);

// Starts the command without waiting; standard output and error are ours. A background thread
// reaps the child, so none stays a zombie. Answers 0 when the process was created, else the errno.
int start_detached(const Command& command);

// The same, for a child whose failure someone should hear of: its standard error comes to us (and
// is passed on to ours as it comes), and once the child has ended, `on_end` gets its status and
// what it wrote there (the last 64 KiB), on the reaping thread.
int start_detached(const Command& command, std::function<void(const Finished&)> on_end);

}  // namespace vantrel::os
