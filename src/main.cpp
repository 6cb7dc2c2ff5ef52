#include <cstdio>

#include "startup.h"

int main() {
  try {
    vantrel::run_application();
  } catch (const vantrel::Fatal& fatal) {
    std::fprintf(stderr, "vantrel: %s\n", fatal.what());
    return vantrel::kFatalExitCode;
  }
  return 0;
}
