#pragma once
// The engine's windows live in a module of their own, carried inside the engine program and loaded
// only when a window is asked for: a silent print then starts without loading GTK and poppler,
// which cost most of its start.
#include "engine_args.h"

namespace vantrel::engine {

// The module's one entry point: runs the viewer or the print dialog for the request.
using RunWindow = int (*)(const EngineRequest& request);
inline constexpr const char* kRunWindowSymbol = "vantrel_engine_run_window";

// Loads the carried module and runs the window. The module is loaded from memory, or, where the
// system refuses memory files or has no /proc, from a file of its own in the private print folder
// that is removed once loaded. When it cannot be loaded either way, says why on standard error and
// answers kExitNoWindows.
int run_window(const EngineRequest& request);

}  // namespace vantrel::engine
