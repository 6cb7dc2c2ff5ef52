// The windows module's entry point, looked up by name when the engine loads the module.
#include "windows.h"
#include "windows_module.h"

extern "C" __attribute__((visibility("default"))) int vantrel_engine_run_window(
    const vantrel::engine::EngineRequest& request) {
  using vantrel::engine::Mode;
  return request.mode == Mode::dialog ? vantrel::engine::run_print_dialog(request.path, request.paper)
                                      : vantrel::engine::run_viewer(request.path);
}
