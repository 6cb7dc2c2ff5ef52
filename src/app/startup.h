#pragma once
#include <stdexcept>

namespace vantrel {

// A start-up failure that ends the process with exit code 101 after one line on standard error.
struct Fatal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

inline constexpr int kFatalExitCode = 101;

// Start-up and the event loop; call on the main thread. Returns when the last window has
// closed, or at once when another copy already runs over the data folder (its window is
// brought forward where the session bus allows); throws Fatal when the application cannot start.
void run_application();

}  // namespace vantrel
