/*
 * Sets up a print test's surroundings and reads back the page's answer. install_noting_viewer
 * writes a shell script named xdg-open into work/bin that appends its arguments to work/viewed,
 * and print_test_environment puts work/bin ahead of the inherited PATH so the application finds
 * that script first. page_answer waits for the "test eval" line and parses what follows ": " as a
 * JSON object, reporting any failure through gtest and returning null.
 */
#include "page_answer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace vantrel::testing {

std::filesystem::path install_noting_viewer(const std::filesystem::path& work) {
  namespace fs = std::filesystem;
  fs::create_directories(work / "bin");
  const fs::path viewed = work / "viewed";
  // The viewed path is single-quoted inside the script, and the file only appears once the script
  // has run.
  std::ofstream(work / "bin" / "xdg-open") << "#!/bin/sh\necho \"$@\" >> '" << viewed.string() << "'\n";
  // Without execute permission, PATH lookup would pass this script by.
  fs::permissions(work / "bin" / "xdg-open", fs::perms::owner_all);
  return viewed;
}

std::map<std::string, std::optional<std::string>> print_test_environment(const std::filesystem::path& work,
                                                                         const std::string& cups_server,
                                                                         const std::string& script) {
  const std::string dir = work.string();
  // With PATH unset, "/usr/bin:/bin" follows the test's bin folder instead.
  const char* path = std::getenv("PATH");
  return {
      {"HOME", dir},
      {"XDG_DATA_HOME", dir + "/data"},
      {"XDG_CACHE_HOME", dir + "/cache"},
      {"XDG_RUNTIME_DIR", dir + "/runtime"},
      {"PATH", dir + "/bin:" + (path ? path : "/usr/bin:/bin")},
      {"CUPS_SERVER", cups_server},
      {"VANTREL_TEST_EVAL", script},
      {"VANTREL_TEST_FAIL_CONTEXT", std::nullopt},
  };
}

nlohmann::json page_answer(AppProcess& app, int seconds) {
  // "test eval: {answer}", or "test eval failed: why".
  const auto reply = app.wait_output("test eval", seconds);
  if (!reply) {
    ADD_FAILURE() << "no answer from the page\n" << app.out() << app.err();
    return nullptr;
  }
  // The reply must begin with ": ". The "test eval failed: why" line arrives as " failed: why" and
  // is reported here along with stderr.
  if (reply->rfind(": ", 0) != 0) {
    ADD_FAILURE() << *reply << app.err();
    return nullptr;
  }
  // Parsing without exceptions turns bad JSON into a discarded value. That value, like an array or
  // a number, fails the object check below.
  nlohmann::json answer = nlohmann::json::parse(reply->substr(2), nullptr, false);
  if (!answer.is_object()) {
    ADD_FAILURE() << *reply;
    return nullptr;
  }
  return answer;
}

}  // namespace vantrel::testing
