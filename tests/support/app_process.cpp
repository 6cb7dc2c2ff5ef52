/*
 * Starts the application executable as a child process for a test and reads what it writes. Each
 * start takes a number from a file-wide counter, and its stdout and stderr go to stdout-N and
 * stderr-N files in the work folder, which out() and err() re-read in full on every call.
 * wait_exit and wait_output poll the child every 50 ms until their deadline, and remove_app_folder
 * keeps retrying a deletion.
 */
#include "app_process.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>

namespace vantrel::testing {
namespace {

// The counter is pre-incremented, so the first start is 1 and two starts sharing one work folder
// never share output files.
int starts = 0;

std::vector<std::string> with_executable(std::vector<std::string> args) {
  args.insert(args.begin(), VANTREL_EXECUTABLE);
  return args;
}

// An entry with a value becomes "KEY=value" and one holding nullopt becomes a bare "KEY", the form
// environment_with receives.
std::vector<std::string> changes_of(const std::map<std::string, std::optional<std::string>>& env) {
  std::vector<std::string> changes;
  for (const auto& [key, value] : env) changes.push_back(value ? key + "=" + *value : key);
  return changes;
}

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

AppProcess::AppProcess(const std::filesystem::path& work,
                       std::map<std::string, std::optional<std::string>> env,
                       std::vector<std::string> args)
    : AppProcess(work, ++starts, env, std::move(args)) {}

// Each start's output goes to files of its own in `work`.
AppProcess::AppProcess(const std::filesystem::path& work, int start,
                       const std::map<std::string, std::optional<std::string>>& env, std::vector<std::string> args)
    : out_(work / ("stdout-" + std::to_string(start))), err_(work / ("stderr-" + std::to_string(start))),
      child_(with_executable(std::move(args)), environment_with(changes_of(env)), Sink::file(out_), Sink::file(err_)) {}

// Returns the exit code, or nullopt at the deadline. With seconds 0 it checks once, which tells
// whether the child is still running.
std::optional<int> AppProcess::wait_exit(int seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int code = 0;
  while (!child_.ended(&code)) {
    if (std::chrono::steady_clock::now() > until) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return code;
}

// Returns the rest of the marker's line. For example, the output "test eval: {}\n" with the marker
// "test eval" gives ": {}". It returns nullopt when the child has ended without that line or the
// time is up.
std::optional<std::string> AppProcess::wait_output(const std::string& marker, int seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    // Ended before the look: whatever it wrote is in the file by now.
    const bool ended = child_.ended();
    std::string text = out();
    if (auto at = text.find(marker); at != std::string::npos) {
      auto end = text.find('\n', at);
      // Only a finished line counts, so a half-written one is read again on the next pass.
      if (end != std::string::npos) return text.substr(at + marker.size(), end - at - marker.size());
    }
    // Because ended was taken before the read, output from a child that just exited still gets one
    // full look.
    if (ended || std::chrono::steady_clock::now() > until) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

std::string AppProcess::out() const { return slurp(out_); }
std::string AppProcess::err() const { return slurp(err_); }

void remove_app_folder(const std::filesystem::path& folder) {
  std::error_code ec;
  // Errors from remove_all are ignored. Up to 50 tries, 100 ms apart, stop as soon as the folder
  // is gone.
  for (int i = 0; i < 50 && (std::filesystem::remove_all(folder, ec), std::filesystem::exists(folder)); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

}  // namespace vantrel::testing
