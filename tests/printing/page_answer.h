#pragma once
// What the print tests share when they run the application's page: a viewer that only notes what
// it was asked to open, and the answer of the page's test script.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app_process.h"

namespace vantrel::testing {

// Puts an `xdg-open` into `work`/bin that only notes its arguments, in the file answered (which
// exists once it was asked anything); `work`/bin goes first on the application's PATH.
std::filesystem::path install_noting_viewer(const std::filesystem::path& work);

// The application's environment for a print test in `work`: its own folders, the noting viewer
// first on PATH, the print server given, and the page's test script.
std::map<std::string, std::optional<std::string>> print_test_environment(const std::filesystem::path& work,
                                                                         const std::string& cups_server,
                                                                         const std::string& script);

// What the page's test script answered ("test eval: {answer}"), waiting up to `seconds`; a null
// value, with the failure reported, when it answered nothing readable.
nlohmann::json page_answer(AppProcess& app, int seconds);

}  // namespace vantrel::testing
