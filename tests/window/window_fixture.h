#pragma once
// What the window tests share: a scratch user for each test and its environment.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app_process.h"

namespace vantrel::testing {

inline const std::string kTitle = "Vantrel - Sri Lanka Cheque Printing Desktop";
using Env = std::map<std::string, std::optional<std::string>>;

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vantrel-window-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    work_ = pattern;
    std::filesystem::create_directory(work_ / "runtime");
    chmod((work_ / "runtime").c_str(), 0700);
  }
  void TearDown() override { remove_app_folder(work_); }

  // A user of this test's own, with its data under `data` and no session bus: the runtime folder
  // holds no bus socket, and the address is cleared, so no copy meets the desktop's own bus.
  Env env(const char* eval = nullptr, const std::string& data = "data") {
    return {
        {"XDG_DATA_HOME", (work_ / data).string()},
        {"XDG_CACHE_HOME", (work_ / "cache").string()},
        {"XDG_RUNTIME_DIR", (work_ / "runtime").string()},
        {"DBUS_SESSION_BUS_ADDRESS", std::nullopt},
        {"VANTREL_TEST_EVAL", eval ? std::optional<std::string>(eval) : std::nullopt},
        {"VANTREL_TEST_FAIL_CONTEXT", std::nullopt},
        {"VANTREL_TEST_FAIL_THREAD", std::nullopt},
    };
  }
  std::filesystem::path data_folder(const std::string& data = "data") const {
    return work_ / data / "lk.vantrel.desktop";
  }
  std::filesystem::path log_file() const { return data_folder() / "logs" / "Vantrel.log"; }

  std::filesystem::path work_;
};

}  // namespace vantrel::testing
