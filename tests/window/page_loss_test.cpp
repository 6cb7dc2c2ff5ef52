// The page's web process ends unexpectedly while the window is open: the window loads the page
// anew once and says so, and says more when a print was on its way; a second loss soon after
// is not loaded anew, and the notice's action closes the window.
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app_process.h"
#include "silent_server.h"
#include "window_fixture.h"
#include "x11.h"

namespace vantrel::testing {
namespace {
namespace fs = std::filesystem;

// The processes below `root` whose command name starts with `name`, as /proc tells.
std::vector<pid_t> descendants_named(pid_t root, const std::string& name) {
  std::vector<std::pair<pid_t, pid_t>> links;  // pid, parent
  std::vector<pid_t> found;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string pid = entry.path().filename();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    const auto close = text.rfind(')');
    if (close == std::string::npos) continue;
    pid_t parent = 0;
    char state = 0;
    if (std::sscanf(text.c_str() + close + 1, " %c %d", &state, &parent) != 2) continue;
    links.emplace_back(std::stoi(pid), parent);
  }
  auto below = [&](pid_t p) {
    for (int hops = 0; p > 1 && hops < 64; ++hops) {
      if (p == root) return true;
      pid_t up = 0;
      for (const auto& [child, parent] : links) {
        if (child == p) up = parent;
      }
      p = up;
    }
    return false;
  };
  for (const auto& [pid, parent] : links) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string command;
    std::getline(comm, command);
    if (command.rfind(name, 0) == 0 && pid != root && below(parent)) found.push_back(pid);
  }
  return found;
}

// Waits for exactly one such process; -1 when none came.
pid_t wait_for_one(pid_t root, const std::string& name, pid_t other_than = -1) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < until) {
    for (pid_t p : descendants_named(root, name)) {
      if (p != other_than) return p;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return -1;
}

// Sent from the page: a print whose printer's server never answers, so it stays on its way.
const char* kPrintOnItsWay = R"JS(
window.__VANTREL__.invoke('print_pdf_direct', { bytes: [...'%PDF-1.4\n'].map((c) => c.charCodeAt(0)), printerName: 'Office' });
return 'sent';
)JS";

constexpr const char* kWebProcess = "WebKitWebProces";  // /proc's comm keeps 15 characters

TEST_F(WindowTest, ALostPageIsLoadedAnewOnceAndASecondLossOffersToClose) {
  X11 x;
  struct Case {
    const char* name;
    bool printing;
  } cases[] = {
      {"nothing on its way", false},
      {"a print on its way", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    remove_app_folder(work_ / "data");
    SilentServer server;
    Env e = env(c.printing ? kPrintOnItsWay : "return 'sent';");
    e["CUPS_SERVER"] = server.address();
    AppProcess app(work_, e);
    ASSERT_EQ(app.wait_output("test eval"), ": \"sent\"") << app.err();
    const auto windows = x.wait_for_windows(kTitle, 1);
    ASSERT_EQ(windows.size(), 1u) << app.err();
    pid_t engine = -1;
    if (c.printing) {
      engine = wait_for_one(app.pid(), "Vantrel_Printer");
      ASSERT_GT(engine, 0) << app.out();
    }

    const pid_t page = wait_for_one(app.pid(), kWebProcess);
    ASSERT_GT(page, 0);
    const auto killed_at = std::chrono::steady_clock::now();
    kill(page, SIGKILL);
    EXPECT_EQ(x.wait_for_windows("The page had to be restarted", 1).size(), 1u) << app.out();
    ASSERT_TRUE(app.wait_output("the page has been loaded anew")) << app.out();
    std::printf("[ measured ] %s: the page was loaded anew %lld ms after its web process was killed\n", c.name,
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::steady_clock::now() - killed_at)
                                           .count()));
    const std::string lost = "the page's web process ended (crashed)";
    EXPECT_NE(app.out().find(lost + (c.printing ? " while a print was on its way\n" : "\n")), std::string::npos)
        << app.out();
    EXPECT_EQ(x.windows_titled(kTitle).size(), 1u);

    // Lost again at once: not loaded anew, and the notice's action closes the window.
    const pid_t again = wait_for_one(app.pid(), kWebProcess, page);
    ASSERT_GT(again, 0);
    kill(again, SIGKILL);
    const auto notice = x.wait_for_windows("The page stopped again", 1);
    ASSERT_EQ(notice.size(), 1u) << app.out();
    EXPECT_NE(app.out().find("it is not loaded anew"), std::string::npos) << app.out();
    EXPECT_TRUE(descendants_named(app.pid(), kWebProcess).empty());
    x.request_close(notice[0].id);
    EXPECT_EQ(app.wait_exit(), 0) << app.err();
    if (engine > 0) kill(engine, SIGKILL);
  }
}

// The page is lost with a print on its way, and the print's answer comes after: it is dropped with
// the page, so a close afterwards has nothing to wait for and the window goes at once.
TEST_F(WindowTest, AfterALostPageWithAPrintOnItsWayACloseDoesNotWait) {
  X11 x;
  SilentServer server;
  Env e = env(kPrintOnItsWay);
  e["CUPS_SERVER"] = server.address();
  AppProcess app(work_, e);
  ASSERT_EQ(app.wait_output("test eval"), ": \"sent\"") << app.err();
  const auto windows = x.wait_for_windows(kTitle, 1);
  ASSERT_EQ(windows.size(), 1u) << app.err();
  const pid_t engine = wait_for_one(app.pid(), "Vantrel_Printer");
  ASSERT_GT(engine, 0) << app.out();
  const pid_t page = wait_for_one(app.pid(), kWebProcess);
  ASSERT_GT(page, 0);
  kill(page, SIGKILL);
  ASSERT_TRUE(app.wait_output("the page has been loaded anew")) << app.out();
  x.request_close(x.wait_for_windows("The page had to be restarted", 1).at(0).id);

  // The engine ends: the print's answer comes, for the page that has gone.
  kill(engine, SIGKILL);
  ASSERT_TRUE(app.wait_output("the answer to print_pdf_direct came for a page that has gone: it is dropped")) << app.out();
  x.request_close(windows[0].id);
  EXPECT_EQ(app.wait_exit(), 0) << app.out();
  EXPECT_EQ(app.out().find("the window was closed with"), std::string::npos) << app.out();
  EXPECT_EQ(app.out().find("Finishing the print"), std::string::npos) << app.out();
}

}  // namespace
}  // namespace vantrel::testing
