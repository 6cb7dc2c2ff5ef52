#include <cstdio>
#include <exception>

#include "startup.h"

int main() {
  try {
    vantrel::run_application();
  } catch (const vantrel::Fatal& fatal) {
    std::fprintf(stderr, "vantrel: %s\n", fatal.what());
    return vantrel::kFatalExitCode;
  } catch (const std::exception& failure) {
    // Any other failure of start-up or the loop is fatal as well: one line, code 101, not an abort.
    std::fprintf(stderr, "vantrel: %s\n", failure.what());
    return vantrel::kFatalExitCode;
  }
  return 0;
}
