// One running copy per data folder: a second start hands over to the first and ends, through
// the session bus where one is reachable and through the folder's lock where none is.
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "app_process.h"
#include "session_bus.h"
#include "single_copy_fixture.h"
#include "x11.h"

namespace vantrel::testing {
namespace {
namespace fs = std::filesystem;

TEST_F(SingleCopyTest, ASecondStartHandsOverToTheRunningCopyAndEndsWithZero) {
  enum class Bus { address, runtime_socket, none };
  struct Case {
    const char* name;
    Bus way;
  } cases[] = {
      {"session bus named in the environment", Bus::address},
      // Where GLib looks when no address is given, as on a systemd desktop.
      {"session bus in the runtime folder", Bus::runtime_socket},
      {"no session bus, the folder's lock", Bus::none},
  };
  X11 x;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    remove_app_folder(work_ / "data");
    fs::remove(work_ / "runtime" / "bus");  // the previous case's socket, should its daemon leave it
    std::unique_ptr<SessionBus> bus;
    Env e = env();
    if (c.way == Bus::address) {
      bus = std::make_unique<SessionBus>(work_);
      e = on_bus(e, *bus);
    } else if (c.way == Bus::runtime_socket) {
      bus = std::make_unique<SessionBus>(work_, work_ / "runtime" / "bus");
      e["NO_AT_BRIDGE"] = "1";
    }
    AppProcess first(work_, [&] { Env f = e; f["VANTREL_TEST_EVAL"] = kLoaded; return f; }());
    ASSERT_EQ(first.wait_output("test eval"), ": \"stored\"") << first.err();
    ASSERT_TRUE(wait_for_file(data_folder() / "localstorage")) << first.err();
    // The first copy's own last step of its start: the good copy it takes once the page's
    // write-back is on disk.
    ASSERT_TRUE(wait_for_file(data_folder() / "register-copies")) << first.err();
    auto windows = x.wait_for_windows(kTitle, 1);
    ASSERT_EQ(windows.size(), 1u) << first.err();
    const Window window = windows[0].id;
    // The launcher's StartupWMClass names the window either way; on the bus it is the application's too.
    EXPECT_EQ(x.window_class(window), "lk.vantrel.desktop");
    EXPECT_EQ(x.text_property(window, "_GTK_APPLICATION_ID"), bus ? "lk.vantrel.desktop" : "");
    const auto before = listing(data_folder());
    const std::string log_before = text_of(log_file());

    x.focus_nothing();
    x.watch_maps();
    AppProcess second(work_, e);
    ASSERT_EQ(second.wait_exit(), 0) << second.err();
    const auto said = lines_of(second.err());
    ASSERT_EQ(said.size(), 1u) << second.err();
    if (bus) {
      EXPECT_EQ(said[0], "vantrel: Vantrel is already running; asked the running copy to show its window");
      ASSERT_TRUE(first.wait_output(kPresented)) << first.out();
      EXPECT_EQ(wait_for_focus(x, window), window);
    } else {
      EXPECT_EQ(said[0], "vantrel: Vantrel is already running over " + data_folder().string() + " (process " +
                             std::to_string(first.pid()) + ")");
    }
    EXPECT_EQ(second.out(), "");
    EXPECT_EQ(x.maps_seen(), 0);
    EXPECT_EQ(x.windows_titled(kTitle).size(), 1u);
    // Nothing of the folder changed but the running copy's own line about the hand-over.
    EXPECT_EQ(listing(data_folder()), before);
    EXPECT_EQ(text_of(data_folder() / "instance.lock"), std::to_string(first.pid()) + " running\n");
    const std::string log_after = text_of(log_file());
    ASSERT_EQ(log_after.rfind(log_before, 0), 0u) << log_after;
    const auto added = lines_of(log_after.substr(log_before.size()));
    if (bus) {
      ASSERT_EQ(added.size(), 1u) << log_after;
      EXPECT_NE(added[0].find("][vantrel::shell][INFO] " + kPresented), std::string::npos) << added[0];
    } else {
      EXPECT_TRUE(added.empty()) << log_after;
    }

    x.request_close(window);
    EXPECT_EQ(first.wait_exit(), 0) << first.err();
  }
}

TEST_F(SingleCopyTest, AKilledCopyDoesNotBlockTheNextStart) {
  X11 x;
  SessionBus bus(work_);
  const Env e = on_bus(env(), bus);
  {
    AppProcess killed(work_, e);
    ASSERT_EQ(x.wait_for_windows(kTitle, 1).size(), 1u) << killed.err();
    kill(killed.pid(), SIGKILL);
    ASSERT_EQ(killed.wait_exit(), 128 + SIGKILL);
  }
  ASSERT_TRUE(fs::exists(data_folder() / "instance.lock"));
  AppProcess next(work_, e);
  auto windows = x.wait_for_windows(kTitle, 1);
  ASSERT_EQ(windows.size(), 1u) << next.err();
  // It owns the name again, so a later start could reach it.
  EXPECT_EQ(x.text_property(windows[0].id, "_GTK_APPLICATION_ID"), "lk.vantrel.desktop");
  EXPECT_EQ(text_of(data_folder() / "instance.lock"), std::to_string(next.pid()) + " running\n");
  x.request_close(windows[0].id);
  EXPECT_EQ(next.wait_exit(), 0) << next.err();
}

TEST_F(SingleCopyTest, CopiesOverDifferentDataFoldersRunSideBySideOnOneBus) {
  X11 x;
  SessionBus bus(work_);
  AppProcess a(work_, on_bus(env(nullptr, "a"), bus));
  ASSERT_EQ(x.wait_for_windows(kTitle, 1).size(), 1u) << a.err();
  AppProcess b(work_, on_bus(env(nullptr, "b"), bus));
  auto windows = x.wait_for_windows(kTitle, 2);
  ASSERT_EQ(windows.size(), 2u) << b.err();
  ASSERT_TRUE(b.wait_output(kNameTaken)) << b.out();

  // The name on the bus is a's: a second start over b must not bring a's window forward.
  AppProcess again(work_, on_bus(env(nullptr, "b"), bus));
  ASSERT_EQ(again.wait_exit(), 0) << again.err();
  EXPECT_EQ(again.err(), "vantrel: Vantrel is already running over " + data_folder("b").string() +
                             " (process " + std::to_string(b.pid()) + ")\n");
  EXPECT_EQ(x.windows_titled(kTitle).size(), 2u);

  for (const auto& w : windows) x.request_close(w.id);
  EXPECT_EQ(a.wait_exit(), 0) << a.err();
  EXPECT_EQ(b.wait_exit(), 0) << b.err();
  EXPECT_EQ(a.out().find(kPresented), std::string::npos) << a.out();
}

}  // namespace
}  // namespace vantrel::testing
