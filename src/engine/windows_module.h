#pragma once
// The engine's windows live in a module of their own, carried inside the engine program and loaded
// only when a window is asked for: a silent print then starts without loading GTK and poppler,
// which cost most of its start.
#include "engine_args.h"

namespace vantrel::engine {

// The module's one entry point: runs the viewer or the print dialog for the request.
using RunWindow = int (*)(const EngineRequest& request);
inline constexpr const char* kRunWindowSymbol = "vantrel_engine_run_window";

// Loads the carried module from memory (no file is written) and runs the window; when it cannot
// be loaded, says why on standard error and answers kExitNoDisplay.
int run_window(const EngineRequest& request);

}  // namespace vantrel::engine
