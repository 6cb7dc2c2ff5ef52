// The page bridge with the real window and page under Xvfb: the application (a build with test
// hooks) runs page_calls.js in its own page once loaded and logs what each call gave back.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "child.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr std::string_view kMarker = "test eval: ";

std::string read_file(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Starts the application with the script, reads its log from standard output until the script's
// answer appears (or the application ends), then stops it.
json run_page_script(const std::string& script, std::string& log) {
  char pattern[] = "/tmp/vantrel-bridge-test.XXXXXX";
  const fs::path home = mkdtemp(pattern);
  std::vector<std::string> env;
  env.push_back("HOME=" + home.string());
  env.push_back("XDG_DATA_HOME=" + (home / "data").string());
  env.push_back("XDG_CACHE_HOME=" + (home / "cache").string());
  env.push_back("VANTREL_TEST_EVAL=" + script);
  // No CUPS server to ask, and a file where the print folder belongs: the answers do not depend on the machine.
  env.push_back("CUPS_SERVER=" + (home / "no-cups.sock").string());
  fs::create_directory(home / "runtime");
  fs::permissions(home / "runtime", fs::perms::owner_all);
  std::ofstream(home / "runtime" / "vantrel") << "x";
  env.push_back("XDG_RUNTIME_DIR=" + (home / "runtime").string());
  testing::Child app({VANTREL_APP_PATH}, testing::environment_with(env), testing::Sink::pipe(),
                     testing::Sink::with_output());

  json answer;
  std::string pending;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (answer.is_null() && std::chrono::steady_clock::now() < give_up) {
    pollfd p{app.output(), POLLIN, 0};
    if (poll(&p, 1, 1000) <= 0) continue;
    char buffer[4096];
    const ssize_t n = read(app.output(), buffer, sizeof buffer);
    if (n <= 0) break;  // the application ended
    pending.append(buffer, static_cast<std::size_t>(n));
    for (auto eol = pending.find('\n'); eol != std::string::npos; eol = pending.find('\n')) {
      const std::string line = pending.substr(0, eol);
      pending.erase(0, eol + 1);
      log += line + "\n";
      const auto at = line.find(kMarker);
      if (at != std::string::npos) answer = json::parse(line.substr(at + kMarker.size()), nullptr, false);
    }
  }
  app.signal(SIGTERM);
  app.wait();
  fs::remove_all(home);
  return answer;
}

class PageBridge : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    answers_ = run_page_script(read_file(VANTREL_PAGE_CALLS), log_);
  }
  void SetUp() override { ASSERT_TRUE(answers_.is_object()) << "no answer from the page; log:\n" << log_; }

  static const json& answer(const char* key) { return answers_.at(key); }
  static void expect_rejected_with(const json& got, const std::string& text) {
    ASSERT_TRUE(got.contains("rejected")) << got.dump();
    EXPECT_EQ(got.at("type"), "string") << "rejected with something other than a plain string";
    EXPECT_EQ(got.at("isError"), false);
    EXPECT_EQ(got.at("rejected"), text);
  }

  static inline json answers_;
  static inline std::string log_;
};

TEST_F(PageBridge, EventsReachTheirListeners) {
  EXPECT_EQ(answer("events"), json::parse(R"({"early": [false, false], "live": [true, true], "malformed": false,
    "heard": [["a", 1], ["a", 2], ["a", 3], ["b", 4]]})"));
}

TEST_F(PageBridge, OurPageSeesTheHost) {
  EXPECT_EQ(answer("host"), true);
  EXPECT_EQ(answer("origin"), "vantrel://localhost");
}

TEST_F(PageBridge, AnsweredCommandsResolveWithTheirValue) {
  EXPECT_EQ(answer("printers"), json::parse(R"({"resolved":[]})"));
  EXPECT_EQ(answer("printersRaw"), json::parse(R"({"resolved":[]})")) << "a raw payload still lists printers";
}

TEST_F(PageBridge, ErrorsRejectWithThePlainString) {
  expect_rejected_with(answer("argError"),
                       "invalid args `printerName` for command `print_pdf_direct`: invalid type: integer `5`, "
                       "expected a string");
  expect_rejected_with(answer("rawBytes"),
                       "invalid args `bytes` for command `print_pdf_dialog`: command print_pdf_dialog expected a "
                       "value for key bytes but the IPC call used a bytes payload");
  // The body's own text, unchanged: the step, then the print folder (under the run's scratch home) and why.
  const json& body = answer("bodyError");
  ASSERT_TRUE(body.contains("rejected")) << body.dump();
  const std::string text = body.at("rejected");
  EXPECT_EQ(body.at("type"), "string");
  EXPECT_TRUE(text.starts_with("Failed to create temporary preview file: the print folder /tmp/vantrel-bridge-test."))
      << text;
  EXPECT_TRUE(text.ends_with("/runtime/vantrel/ is not a folder")) << text;
}

TEST_F(PageBridge, UnknownCommandRejectsAsNotFound) {
  expect_rejected_with(answer("unknown"), "Command print_pdf_Direct not found");
}

TEST_F(PageBridge, CallsSentTogetherAreAnsweredInOrder) {
  EXPECT_EQ(answer("settled"), json::parse("[0,1,2,3,4]"));
}

// A frame of another origin must never get an answer from the native side: it is not loaded at
// all, or its message is refused.
TEST_F(PageBridge, FramesOfOtherOriginsAreNotAnswered) {
  for (const char* key : {"sandboxedFrame", "dataFrame"}) {
    SCOPED_TRACE(key);
    const auto& got = answer(key);
    ASSERT_TRUE(got.is_string()) << got.dump();
    EXPECT_FALSE(got.get<std::string>().starts_with("answered")) << got.get<std::string>();
  }
}

}  // namespace
}  // namespace vantrel
