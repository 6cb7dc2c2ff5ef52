#pragma once
// The application context: built once on the context thread, read-only afterwards.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "asset_table.h"
#include "shell.h"

namespace vantrel {

struct AppConfig {
  std::string product_name;
  std::string version;
  std::string identifier;  // names the data folder under $XDG_DATA_HOME; never changes
  WindowConfig main_window;
};

struct PackageInfo {
  std::string name;  // names the log file
  std::string version;
};

struct AppContext {
  AppConfig config;
  std::unique_ptr<AssetSource> assets;
  std::vector<std::uint8_t> window_icon_png;  // empty when it could not be loaded
  PackageInfo package;
  // Warnings found while building, logged once the log exists.
  std::vector<std::string> warnings;
};

AppConfig app_config();

// Runs on the context thread. Throws when the context cannot be made.
AppContext build_app_context(AssetTable table);

}  // namespace vantrel
