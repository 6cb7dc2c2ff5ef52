#pragma once
// The engine's two windows. Both answer an exit code once the user is done with them.
#include <string>

#include "engine_args.h"

namespace vantrel::engine {

// The PDF in a window of its own, each page fitted to the window's width, scrolling; closed by the user.
int run_viewer(const std::string& path);

// A GTK print dialog for the PDF, preset to the paper; "Print" sends the file unscaled, "Cancel" ends quietly.
int run_print_dialog(const std::string& path, const Paper& paper);

}  // namespace vantrel::engine
