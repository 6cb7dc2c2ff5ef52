// The print commands on a private CUPS server (run by tests/support/with-cupsd.sh): the queues
// as lpstat lists them, and a composed cheque printed through the embedded engine, unscaled.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <thread>

#include "logger.h"
#include "printer_names.h"
#include "process.h"
#include "system_command_bodies.h"
#include "test_scratch.h"

namespace vantrel::printing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr double kMmPerPoint = 25.4 / 72.0;
constexpr double kToleranceMm = 0.5;

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

os::Finished run(const std::string& program, std::vector<std::string> args) {
  auto r = os::run_and_capture({program, std::move(args)}, 60s);
  EXPECT_TRUE(r.ok()) << program << ": " << r.error();
  return r.ok() ? r.value() : os::Finished{};
}

struct Word {
  double x_mm, y_mm;  // top-left corner of its box, from the page's top-left corner
};

// Where pdftotext finds `text` as a word on the first page.
std::optional<Word> find_word(const std::string& pdf, const std::string& text) {
  std::string html = run("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"}).out;
  std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="[0-9.]+">([^<]*)</word>)re");
  for (std::sregex_iterator it(html.begin(), html.end(), word), end; it != end; ++it)
    if ((*it)[3] == text) return Word{std::stod((*it)[1]) * kMmPerPoint, std::stod((*it)[2]) * kMmPerPoint};
  return std::nullopt;
}

struct PageFacts {
  int pages = 0;
  double width_mm = 0, height_mm = 0;
};

PageFacts facts(const std::string& pdf) {
  std::string info = run("pdfinfo", {pdf}).out;
  PageFacts f;
  std::smatch m;
  if (std::regex_search(info, m, std::regex(R"(Pages:\s+(\d+))"))) f.pages = std::stoi(m[1]);
  if (std::regex_search(info, m, std::regex(R"(Page size:\s+([0-9.]+) x ([0-9.]+) pts)"))) {
    f.width_mm = std::stod(m[1]) * kMmPerPoint;
    f.height_mm = std::stod(m[2]) * kMmPerPoint;
  }
  return f;
}

class PrintingCups : public ::testing::Test {
 protected:
  testing::ScratchDir scratch;

  void SetUp() override {
    ASSERT_NE(std::getenv("VANTREL_CUPS_PDF_OUT"), nullptr) << "run under tests/support/with-cupsd.sh";
    // Our own home for lpoptions, our own runtime folder for the print files and the engine.
    fs::create_directories(scratch.path() / "home");
    fs::create_directories(scratch.path() / "runtime");
    setenv("HOME", (scratch.str() + "/home").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (scratch.str() + "/runtime").c_str(), 1);
  }

  static fs::path queue_output(const std::string& queue) {
    return fs::path(std::getenv("VANTREL_CUPS_PDF_OUT")) / queue;
  }

  // The one file the queue wrote, once the server holds no job any more.
  static std::optional<fs::path> printed(const std::string& queue) {
    for (int i = 0; i < 600; ++i) {
      std::vector<fs::path> files(fs::directory_iterator(queue_output(queue)), fs::directory_iterator{});
      if (run("lpstat", {"-o"}).out.empty() && !files.empty()) {
        if (files.size() == 1) return files[0];
        ADD_FAILURE() << files.size() << " files from one job";
        return std::nullopt;
      }
      std::this_thread::sleep_for(100ms);
    }
    return std::nullopt;
  }
};

TEST_F(PrintingCups, ListsTheQueuesInLpstatOrder) {
  // CUPS takes no blank in a queue name; a name beyond ASCII and an instance stand in for the odd ones.
  ASSERT_EQ(run("lpadmin", {"-p", "Büro-Drucker", "-E", "-v", "file:/dev/null"}).exit_code, 0);
  // Written into our own home: `lpoptions` run as root writes the system's file on some CUPS
  // releases, where it would name a default destination for every later test and user.
  fs::create_directories(scratch.path() / "home/.cups");
  std::ofstream(scratch.path() / "home/.cups/lpoptions") << "Dest alpha/draft print-quality=3\n";

  SystemCommandBodies bodies(system_printing_setup());
  std::vector<std::string> names = bodies.get_system_printers();
  const std::vector<std::string> expected = {"alpha", "alpha/draft", "Büro-Drucker", "vantrel_cheque", "Zeta_PDF"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(names, printer_names_from_output(run("lpstat", {"-e"}).out));

  ASSERT_EQ(run("lpadmin", {"-x", "Büro-Drucker"}).exit_code, 0);
}

TEST_F(PrintingCups, ComposedChequeComesOutUnscaledOnA4) {
  const std::string fixture = VANTREL_FIXTURES "/composed_cheque.pdf";
  std::string pdf = read_file(fixture);
  ASSERT_FALSE(pdf.empty());
  // A queue that would print on Letter: only the engine's job options keep the page at A4 and 100 %.
  ASSERT_EQ(run("lpadmin", {"-p", "vantrel_cheque", "-o", "PageSize=Letter"}).exit_code, 0);

  struct Case {
    const char* what;
    std::optional<std::string> printer;
  } cases[] = {{"named", "vantrel_cheque"}, {"default", std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& old : fs::directory_iterator(queue_output("vantrel_cheque"))) fs::remove(old.path());

    SystemCommandBodies bodies(system_printing_setup());
    BodyResult r = bodies.print_pdf_direct({pdf.begin(), pdf.end()}, c.printer, 210, 297);
    EXPECT_EQ(r, BodyResult::success("Cheque sent directly to printer successfully."));
    std::string engine = scratch.str() + "/runtime/vantrel/Vantrel_PrinterEngine.exe";
    EXPECT_EQ(read_file(engine), read_file(VANTREL_ENGINE_PROGRAM));

    auto out = printed("vantrel_cheque");
    ASSERT_TRUE(out) << "nothing printed";
    PageFacts page = facts(out->string());
    EXPECT_EQ(page.pages, 1);
    EXPECT_NEAR(page.width_mm, 210, kToleranceMm);
    EXPECT_NEAR(page.height_mm, 297, kToleranceMm);
    for (const char* text : {"Lanka", "Traders", "125,000.50"}) {
      auto composed = find_word(fixture, text);
      auto printed_word = find_word(out->string(), text);
      ASSERT_TRUE(composed) << text;
      ASSERT_TRUE(printed_word) << text << " not found in the printed page";
      EXPECT_NEAR(printed_word->x_mm, composed->x_mm, kToleranceMm) << text;
      EXPECT_NEAR(printed_word->y_mm, composed->y_mm, kToleranceMm) << text;
    }
  }
}

// A job the engine could not hand over goes to the viewer, and the page only hears that it was
// dispatched: the application's log keeps the printer, the engine's exit code and its message.
TEST_F(PrintingCups, EachFallbackToTheViewerLeavesALineInTheLog) {
  const std::string pdf = read_file(VANTREL_FIXTURES "/composed_cheque.pdf");
  const fs::path log_file = scratch.path() / "logs" / "Vantrel.log";
  fs::create_directories(log_file.parent_path());
  install_logger(log_file);
  const std::string server = std::getenv("CUPS_SERVER");
  ASSERT_EQ(run("cupsreject", {"Zeta_PDF"}).exit_code, 0);

  struct Case {
    const char* what;
    std::string printer;
    std::string cups_server;
    std::string line;  // after the time stamp
  } cases[] = {
      {"a queue that refuses jobs", "Zeta_PDF", server,
       "[vantrel::printing][WARN] direct print on \"Zeta_PDF\" went to the system viewer: the engine ended with exit "
       "code 4: the printer refused the job: "},
      {"an unknown queue", "no_such_queue", server,
       "[vantrel::printing][WARN] direct print on \"no_such_queue\" went to the system viewer: the engine ended with "
       "exit code 3: unknown printer no_such_queue"},
      {"a stopped server", "vantrel_cheque", scratch.str() + "/stopped.sock",
       "[vantrel::printing][WARN] direct print on \"vantrel_cheque\" went to the system viewer: the engine ended with "
       "exit code 3: cannot reach the print server " + scratch.str() + "/stopped.sock"},
  };
  PrintingSetup setup = system_printing_setup();
  setup.viewer = "true";  // the fallback's viewer; nothing is to open here
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    setenv("CUPS_SERVER", c.cups_server.c_str(), 1);
    const auto before = read_file(log_file).size();
    const auto answer = SystemCommandBodies(setup).print_pdf_direct({pdf.begin(), pdf.end()}, c.printer, 210, 297);
    EXPECT_TRUE(answer.ok);
    // The page is told why, in the engine's words, as the log is.
    const std::string code = "exit code ";
    const std::string after_code = c.line.substr(c.line.find(code) + code.size());
    const std::string why = after_code.substr(after_code.find(": ") + 2);
    EXPECT_EQ(answer.text.rfind("Cheque dispatched to printer. The printer did not take it: " + why, 0), 0u) << answer.text;
    const std::string added = read_file(log_file).substr(before);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(added, m, std::regex(R"(\[\d{4}-\d\d-\d\d\]\[\d\d:\d\d:\d\d\](.*)\n)")))
        << "one line, not: " << added;
    EXPECT_EQ(m[1].str().substr(0, c.line.size()), c.line);
  }
  setenv("CUPS_SERVER", server.c_str(), 1);
  ASSERT_EQ(run("cupsaccept", {"Zeta_PDF"}).exit_code, 0);
}

}  // namespace
}  // namespace vantrel::printing
