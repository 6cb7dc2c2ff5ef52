// The desktop window with a print server that takes connections and never answers (a fake on
// 127.0.0.1): the listing and both direct prints answer in their turn, each within half a minute,
// the prints with an error that names the server, and the window keeps drawing all the while.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <thread>

#include <nlohmann/json.hpp>

#include "app_process.h"
#include "page_answer.h"
#include "silent_server.h"
#include "test_scratch.h"
#include "x11.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace std::chrono_literals;

const std::string kTitle = "Vantrel - Sri Lanka Cheque Printing Desktop";

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Run in the page: a square in the top-left corner changes colour four times a second while the
// page waits for each command in turn; the answers come back with how long each one took.
const char* kPageScript = R"JS(
const square = document.createElement('div');
Object.assign(square.style, { position: 'fixed', left: '0', top: '0', width: '160px', height: '160px',
                              zIndex: '2147483647', background: 'rgb(255, 0, 0)' });
document.body.append(square);
let ticks = 0;
const timer = setInterval(() => {
  ticks += 1;
  square.style.background = ticks % 2 ? 'rgb(0, 0, 255)' : 'rgb(255, 0, 0)';
}, 250);
const call = async (name, args) => {
  const started = performance.now();
  const settled = await window.__VANTREL__.invoke(name, args).then((value) => ({ ok: true, value }),
                                                                  (value) => ({ ok: false, value }));
  return { ...settled, ms: Math.round(performance.now() - started) };
};
const pdf = { bytes: PDF, pageWidthMm: 210, pageHeightMm: 297 };
const answers = {
  printers: await call('get_system_printers', {}),
  named: await call('print_pdf_direct', { ...pdf, printerName: 'Office' }),
  byDefault: await call('print_pdf_direct', { ...pdf, printerName: 'Default System Printer' }),
};
clearInterval(timer);
return answers;
)JS";

TEST(AppSilentServer, PrintsAnswerWithTheServerNamedWhileTheWindowKeepsDrawing) {
  const testing::SilentServer server;
  ::vantrel::testing::ScratchDir work;
  fs::create_directories(work.path() / "runtime");
  // A viewer that only notes it was asked: a print that went nowhere must not turn into one.
  const fs::path viewed = ::vantrel::testing::install_noting_viewer(work.path());

  const std::string pdf = read_file(VANTREL_FIXTURES "/composed_cheque.pdf");
  ASSERT_FALSE(pdf.empty());
  const std::string script = "const PDF = " + json(std::vector<std::uint8_t>(pdf.begin(), pdf.end())).dump() +
                             ";\n" + kPageScript;
  ::vantrel::testing::AppProcess app(work.path(),
                                     ::vantrel::testing::print_test_environment(work.path(), server.address(), script));

  // What the screen shows of the square, until the page has all three answers.
  ::vantrel::testing::X11 x11;
  const auto windows = x11.wait_for_windows(kTitle, 1, 120);
  ASSERT_EQ(windows.size(), 1u) << app.err();
  const int x = windows[0].x + 80, y = windows[0].y + 80;
  const unsigned long red = 0xFF0000, blue = 0x0000FF;
  int changes = 0;
  unsigned long last = 0;
  while (app.out().find("test eval") == std::string::npos && app.wait_exit(0) == std::nullopt) {
    const unsigned long now = x11.pixel_at(x, y);
    if ((now == red || now == blue) && last && now != last) ++changes;
    if (now == red || now == blue) last = now;
    std::this_thread::sleep_for(100ms);
  }
  const json answers = ::vantrel::testing::page_answer(app, 10);
  ASSERT_TRUE(answers.is_object());
  std::cout << "answers with a silent server: " << answers.dump() << "\n"
            << "colour changes seen while waiting: " << changes << "\n";

  // No printer list from a server that does not answer: the page falls back to its samples.
  EXPECT_EQ(answers["printers"]["ok"], true);
  EXPECT_EQ(answers["printers"]["value"], json::array());
  const std::string silent = "Failed to print: the print server " + server.address() + " did not answer";
  for (const char* print : {"named", "byDefault"}) {
    SCOPED_TRACE(print);
    EXPECT_EQ(answers[print]["ok"], false);
    EXPECT_EQ(answers[print]["value"], silent);
  }
  for (const char* command : {"printers", "named", "byDefault"})
    EXPECT_LT(answers[command]["ms"].get<double>(), 30'000) << command;
  // Four changes a second over the half minute and more of waiting: a window held by the waits
  // would show none at all.
  EXPECT_GE(changes, 20);
  EXPECT_FALSE(fs::exists(viewed)) << read_file(viewed);
}

}  // namespace
}  // namespace vantrel
