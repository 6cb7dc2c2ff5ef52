#pragma once
// What the tests of the one-running-copy rule share: a scratch user on a private session bus,
// and waits on what the running copy writes.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "session_bus.h"
#include "window_fixture.h"
#include "x11.h"

namespace vantrel::testing {
namespace fs = std::filesystem;

inline const std::string kPresented = "a second start asked for the window: brought it to the front";
inline const std::string kNameTaken = "lk.vantrel.desktop is owned by another process on the session bus";
// Test builds answer once the page has loaded; the page has drawn and stored a value by then.
inline const char* kLoaded = R"JS(
for (let i = 0; i < 400 && !(document.getElementById('root')?.childElementCount > 0); i++) {
  await new Promise((r) => setTimeout(r, 25));
}
localStorage.setItem('vantrel-window-test', 'stored');
return localStorage.getItem('vantrel-window-test');
)JS";

inline std::string text_of(const fs::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// What a data folder holds at its top: the lock, the log folder and the web view's stores.
inline std::set<std::string> listing(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(text.substr(at, end - at));
  }
  return lines;
}

// The web view writes its stores a moment after the page: the folder is settled once they are there.
inline bool wait_for_file(const fs::path& p, int seconds = ::vantrel::testing::kHangSeconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!fs::exists(p) && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return fs::exists(p);
}

inline Window wait_for_focus(X11& x, Window wanted, int seconds = ::vantrel::testing::kHangSeconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (x.focused_window() != wanted && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return x.focused_window();
}

class SingleCopyTest : public WindowTest {
 protected:
  // The private bus has no accessibility bus to offer, which GTK would warn about.
  Env on_bus(Env e, const SessionBus& bus) {
    e["DBUS_SESSION_BUS_ADDRESS"] = bus.address();
    e["NO_AT_BRIDGE"] = "1";
    return e;
  }
};

}  // namespace vantrel::testing
