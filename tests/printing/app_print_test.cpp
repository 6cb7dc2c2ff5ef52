// The desktop window end to end on a private CUPS server and display: the page's print dialog
// lists the server's queues, and its print actions come out of the chosen queue as A4 pages.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <thread>

#include <nlohmann/json.hpp>

#include "app_process.h"
#include "ipp_proxy.h"
#include "page_answer.h"
#include "process.h"
#include "test_scratch.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace std::chrono_literals;

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string run(const std::string& program, std::vector<std::string> args) {
  auto r = os::run_and_capture({program, std::move(args)}, 60s);
  EXPECT_TRUE(r.ok()) << program;
  return r.ok() ? r.value().out : "";
}

TEST(AppPrint, PrintActionsOfThePageReachTheChosenQueue) {
  ASSERT_NE(std::getenv("VANTREL_CUPS_PDF_OUT"), nullptr) << "run under tests/support/with-cupsd.sh";
  ::vantrel::testing::ScratchDir work;
  const fs::path queue = fs::path(std::getenv("VANTREL_CUPS_PDF_OUT")) / "vantrel_cheque";
  fs::create_directories(work.path() / "runtime");

  ::vantrel::testing::AppProcess app(work.path(), {
      {"HOME", work.str()},
      {"XDG_DATA_HOME", work.str() + "/data"},
      {"XDG_CACHE_HOME", work.str() + "/cache"},
      {"XDG_RUNTIME_DIR", work.str() + "/runtime"},
      {"VANTREL_TEST_EVAL", read_file(VANTREL_PAGE_SCRIPT)},
      {"VANTREL_TEST_FAIL_CONTEXT", std::nullopt},
  });
  const json page = ::vantrel::testing::page_answer(app, 180);
  ASSERT_TRUE(page.is_object());

  // The server's queues, as lpstat gives them; the default is another queue than the one chosen.
  EXPECT_EQ(page["printers"], json({"vantrel_cheque", "Zeta_PDF"}));
  const json printed = {{"state", "success"}, {"text", "Cheque sent directly to printer successfully."}};
  EXPECT_EQ(page["cheque"], printed);
  EXPECT_EQ(page["testSheet"], printed);
  EXPECT_EQ(page["ruler"], printed);
  // The cheque printed again through the engine's dialog, after the page's question: the dialog is
  // open, and nothing is recorded until it closes.
  EXPECT_EQ(page["dialog"], json({{"state", "printing"}, {"text", "Print dialog open: print or cancel the cheque there."}}));
  EXPECT_EQ(page["records"].size(), 1u) << page["records"];  // the cheque, not the test sheets

  // The engine's print dialog is up, titled after the file, and goes away when cancelled.
  auto dialog_window = [] { return run("xdotool", {"search", "--name", "^Print cheque_dialog_[0-9]+\\.pdf$"}); };
  std::string window;
  for (int i = 0; i < 300 && window.empty(); ++i) {
    window = dialog_window();
    if (window.empty()) std::this_thread::sleep_for(100ms);
  }
  ASSERT_FALSE(window.empty()) << "no print dialog window";
  window = window.substr(0, window.find('\n'));
  // No window manager runs on the test display: focus the window directly, then type.
  run("xdotool", {"windowfocus", "--sync", window, "key", "Escape"});
  bool closed = false;
  for (int i = 0; i < 300 && !closed; ++i) {
    closed = dialog_window().empty();
    if (!closed) std::this_thread::sleep_for(100ms);
  }
  EXPECT_TRUE(closed) << "the dialog stayed after Escape";

  // Three jobs, each one A4 page, all in the chosen queue.
  std::vector<fs::path> files;
  for (int i = 0; i < 600; ++i) {
    files.assign(fs::directory_iterator(queue), fs::directory_iterator{});
    if (files.size() >= 3 && run("lpstat", {"-o"}).empty()) break;
    std::this_thread::sleep_for(100ms);
  }
  ASSERT_EQ(files.size(), 3u);
  for (const auto& f : files) {
    std::string info = run("pdfinfo", {f.string()});
    EXPECT_TRUE(std::regex_search(info, std::regex(R"(Pages:\s+1\n)"))) << info;
    std::smatch size;
    ASSERT_TRUE(std::regex_search(info, size, std::regex(R"(Page size:\s+([0-9.]+) x ([0-9.]+) pts)"))) << info;
    EXPECT_NEAR(std::stod(size[1]) * 25.4 / 72, 210, 0.5) << info;
    EXPECT_NEAR(std::stod(size[2]) * 25.4 / 72, 297, 0.5) << info;
  }
  EXPECT_TRUE(fs::is_empty(fs::path(std::getenv("VANTREL_CUPS_PDF_OUT")) / "Zeta_PDF"));
  // The print files and the engine sit in the private folder.
  int jobs = 0;
  for (const auto& e : fs::directory_iterator(work.path() / "runtime" / "vantrel"))
    jobs += e.path().filename().string().rfind("cheque_job_", 0) == 0;
  EXPECT_EQ(jobs, 3);
  EXPECT_TRUE(fs::exists(work.path() / "runtime" / "vantrel" / "Vantrel_PrinterEngine.exe"));
}

// A server that dies once it has the cheque may still print it: the page says so in place of a
// failure, the register does not count it as printed, and no viewer opens it for a second print.
TEST(AppPrint, AChequeTheServerDidNotConfirmIsNeitherRecordedNorOpened) {
  const char* tcp = std::getenv("VANTREL_CUPS_TCP");
  ASSERT_NE(tcp, nullptr) << "run under tests/support/with-cupsd.sh -t";
  const ::vantrel::testing::IppProxy proxy(tcp, ::vantrel::testing::IppProxy::Answer::die);
  ::vantrel::testing::ScratchDir work;
  fs::create_directories(work.path() / "runtime");
  const fs::path viewed = ::vantrel::testing::install_noting_viewer(work.path());
  ::vantrel::testing::AppProcess app(
      work.path(), ::vantrel::testing::print_test_environment(
                       work.path(), proxy.address(),
                       "const PRESSES = { cheque: 'Print Cheque Now' };\n" + read_file(VANTREL_PAGE_SCRIPT)));
  const json page = ::vantrel::testing::page_answer(app, 180);
  ASSERT_TRUE(page.is_object());

  EXPECT_TRUE(proxy.acted());
  EXPECT_EQ(page["cheque"], json({{"state", "error"},
                                  {"text", "Print not confirmed: the print server " + proxy.address() +
                                               " did not confirm the job. Check its print queue before printing "
                                               "again."}}));
  EXPECT_EQ(page["records"], json::array());
  EXPECT_FALSE(fs::exists(viewed)) << read_file(viewed);
}

}  // namespace
}  // namespace vantrel
