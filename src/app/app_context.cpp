/*
 * Sets the application's fixed name, version, identifier and main window, and builds the context
 * from an asset table: the config, an asset source over the table, package name and version copied
 * from the config, and the window icon.
 */
#include "app_context.h"

#include <stdexcept>

#include "test_hooks.h"

namespace vantrel {

AppConfig app_config() {
  WindowConfig w;
  w.label = "main";
  w.url = "index.html";
  w.title = "Vantrel - Sri Lanka Cheque Printing Desktop";
  w.width = 1280;
  w.height = 860;
  w.min_width = 1024;
  w.min_height = 680;
  w.center = true;
  w.resizable = true;
  w.devtools = true;
  return {"Vantrel", "1.0.0", "lk.vantrel.desktop", w};
}

AppContext build_app_context(AssetTable table) {
  if (test_hook_set("VANTREL_TEST_FAIL_CONTEXT")) {
    throw std::runtime_error("forced failure (test hook)");
  }
  AppContext context;
  context.config = app_config();
  context.assets = std::make_unique<AssetSource>(table);
  context.package = {context.config.product_name, context.config.version};
  // An icon lookup that returns nothing leaves window_icon_png empty and adds a warning instead of
  // throwing, so start-up goes on without an icon.
  if (auto icon = context.assets->get("/icon.png")) {
    context.window_icon_png = std::move(*icon);
  } else {
    context.warnings.push_back(
        "failed to load the default window icon from the application icon resource: "
        "/icon.png is missing or does not decode");
  }
  return context;
}

}  // namespace vantrel
