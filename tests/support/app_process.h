#pragma once
// Runs the real executable with a chosen environment, its output captured in files.
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "child.h"
#include "patience.h"

namespace vantrel::testing {

class AppProcess {
 public:
  // `env` overrides the inherited environment; a value of std::nullopt removes the variable.
  AppProcess(const std::filesystem::path& work, std::map<std::string, std::optional<std::string>> env,
             std::vector<std::string> args = {});
  // The process is killed when the object goes, if it still runs.

  // Waits for the process to end; nullopt if it is still running after `seconds` (a hang).
  std::optional<int> wait_exit(int seconds = kHangSeconds);
  // Waits for a line of standard output that contains `marker`; returns the text after it.
  std::optional<std::string> wait_output(const std::string& marker, int seconds = kHangSeconds);

  std::string out() const;
  std::string err() const;
  pid_t pid() const { return child_.pid(); }

 private:
  AppProcess(const std::filesystem::path& work, int start,
             const std::map<std::string, std::optional<std::string>>& env, std::vector<std::string> args);

  std::filesystem::path out_, err_;
  Child child_;
};

// Removes a folder the application worked in. WebKit's helper processes outlive the application
// by a moment and may still be writing their caches or closing their stores (a journal vanishes
// while the folder is walked): tries again until the folder is gone, for a few seconds at most.
void remove_app_folder(const std::filesystem::path& folder);

}  // namespace vantrel::testing
