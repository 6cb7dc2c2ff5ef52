// Starts as a desktop's launcher makes them: a double-click, a restart as the window closes, a
// lock file that a tidy-up replaced, a home folder where locks do not work.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "app_process.h"
#include "session_bus.h"
#include "single_copy_fixture.h"
#include "x11.h"

namespace vantrel::testing {
namespace {

using Clock = std::chrono::steady_clock;
const std::string kAsked = "vantrel: Vantrel is already running; asked the running copy to show its window";

long long ms_since(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

// The one of two copies that ends first; nullptr if both still run after `seconds`.
AppProcess* first_to_end(AppProcess& a, AppProcess& b, int seconds = ::vantrel::testing::kHangSeconds) {
  const auto until = Clock::now() + std::chrono::seconds(seconds);
  while (Clock::now() < until) {
    if (a.wait_exit(0)) return &a;
    if (b.wait_exit(0)) return &b;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return nullptr;
}

// The lock's record once it names `pid`: the holder has (again) locked the file at the name.
// `mark`: "\n" while the copy starts, " running\n" once its start-up is done.
bool wait_for_record(const fs::path& lock, pid_t pid, const std::string& mark, int seconds = ::vantrel::testing::kHangSeconds) {
  const auto until = Clock::now() + std::chrono::seconds(seconds);
  while (text_of(lock) != std::to_string(pid) + mark) {
    if (Clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

class LauncherTest : public SingleCopyTest {
 protected:
  Env started_as(Env e, const std::string& startup_id) {
    e["DESKTOP_STARTUP_ID"] = startup_id;
    return e;
  }
};

TEST_F(LauncherTest, ASecondStartDuringTheFirstsStartUpBringsItsWindowForward) {
  struct Case {
    const char* name;
    int delay_ms;      // between the two starts: the input, not a wait
    int slow_start_ms;  // the first copy's pause between its lock and its name
  } cases[] = {
      {"second start 50 ms after the first", 50, 0},
      {"second start 200 ms after the first", 200, 0},
      {"second start 500 ms after the first", 500, 0},
      // The second start meets the lock before the name: it waits for the name.
      {"second start once the first, slow to start, holds the lock", -1, 1000},
      // Longer than a running copy's answer is waited for: the starting copy is waited for still.
      {"second start once the first, very slow to start, holds the lock", -1, 5000},
  };
  X11 x;
  int serial = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    remove_app_folder(work_ / "data");
    SessionBus bus(work_);
    const Env e = on_bus(env(), bus);
    const std::string first_id = "launcher-first-" + std::to_string(++serial);
    const std::string second_id = "launcher-second-" + std::to_string(serial);
    x.watch_maps();
    Env slow = started_as(e, first_id);
    slow["VANTREL_TEST_SLOW_START_MS"] = std::to_string(c.slow_start_ms);
    AppProcess first(work_, slow);
    if (c.delay_ms >= 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(c.delay_ms));
    } else {
      ASSERT_TRUE(wait_for_record(data_folder() / "instance.lock", first.pid(), "\n")) << first.err();
    }
    const auto asked_at = Clock::now();
    AppProcess second(work_, started_as(e, second_id));

    // Either may win the lock at 50 ms; the other hands over and ends with 0.
    AppProcess* ended = first_to_end(first, second);
    ASSERT_NE(ended, nullptr);
    const long long took = ms_since(asked_at);
    AppProcess& running = ended == &second ? first : second;
    const std::string& ended_id = ended == &second ? second_id : first_id;
    const std::string& running_id = ended == &second ? first_id : second_id;
    EXPECT_EQ(ended->wait_exit(), 0) << ended->err();
    EXPECT_EQ(ended->err(), kAsked + "\n");
    std::printf("[ measured ] %s: the %s start ended after %lld ms\n", c.name, ended == &second ? "second" : "first",
                took);

    const auto windows = x.wait_for_windows(kTitle, 1);
    ASSERT_EQ(windows.size(), 1u) << running.err();
    ASSERT_TRUE(running.wait_output(kPresented)) << running.out();
    // The launcher's busy cursor ends for both starts: the one handed over and the one shown.
    EXPECT_TRUE(x.wait_startup_complete(ended_id));
    EXPECT_TRUE(x.wait_startup_complete(running_id));
    EXPECT_EQ(x.windows_titled(kTitle).size(), 1u);

    x.request_close(windows[0].id);
    EXPECT_EQ(running.wait_exit(), 0) << running.err();
  }
}

// The page's last change reaches the register a moment after the window has gone: the next
// copy must read it, so it waits for the closing copy to end rather than only for its window.
TEST_F(LauncherTest, AStartWhileTheFirstCopyIsClosingOpensItsOwnWindow) {
  X11 x;
  struct Case {
    const char* name;
    bool bus;
    int slow_exit_ms;  // how long the closing copy's process stays after its window
  } cases[] = {
      {"on a session bus", true, 0},
      {"on a session bus, a slow exit", true, 1000},
      {"without a session bus, a slow exit", false, 1000},
      // Slower than a start waits for a copy that is only starting.
      {"on a session bus, an exit slower than a start-up", true, 4500},
      {"without a session bus, an exit slower than a start-up", false, 4500},
  };
  int serial = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    remove_app_folder(work_ / "data");
    std::unique_ptr<SessionBus> bus = c.bus ? std::make_unique<SessionBus>(work_) : nullptr;
    const Env e = bus ? on_bus(env(), *bus) : env();
    const std::string last_change = "saved just before closing " + std::to_string(++serial);
    Env closing = e;
    closing["VANTREL_TEST_SLOW_EXIT_MS"] = std::to_string(c.slow_exit_ms);
    closing["VANTREL_TEST_EVAL"] = "localStorage.setItem('register', '" + last_change + "'); return 1;";
    AppProcess first(work_, closing);
    ASSERT_EQ(first.wait_output("test eval"), ": 1") << first.err();
    const auto windows = x.wait_for_windows(kTitle, 1);
    ASSERT_EQ(windows.size(), 1u) << first.err();

    x.watch_maps();
    x.request_close(windows[0].id);
    ASSERT_TRUE(x.wait_for_no_windows(kTitle));
    const auto started_at = Clock::now();
    Env restart = started_as(e, "restart");
    restart["VANTREL_TEST_EVAL"] = "return localStorage.getItem('register');";
    AppProcess second(work_, restart);
    const auto now_shown = x.wait_for_windows(kTitle, 1);
    const long long took = ms_since(started_at);
    ASSERT_EQ(now_shown.size(), 1u) << second.err();
    std::printf("[ measured ] a start during the first copy's close (%s) showed its window after %lld ms\n", c.name,
                took);
    EXPECT_EQ(first.wait_exit(0), 0) << "the first copy still runs beside the second";
    EXPECT_EQ(second.wait_output("test eval"), ": \"" + last_change + "\"") << second.err();
    EXPECT_EQ(second.err(), "");
    EXPECT_TRUE(x.wait_startup_complete("restart"));
    EXPECT_EQ(text_of(data_folder() / "instance.lock"), std::to_string(second.pid()) + " running\n");

    x.request_close(now_shown[0].id);
    EXPECT_EQ(second.wait_exit(), 0) << second.err();
  }
}

// A copy that has not ended within its own longest wait: the start says so and ends, without
// a window beside the closing copy.
TEST_F(LauncherTest, AStartSaysWhenThePreviousCopyIsStillClosing) {
  X11 x;
  for (const bool on_bus_case : {true, false}) {
    SCOPED_TRACE(on_bus_case ? "on a session bus" : "without a session bus");
    remove_app_folder(work_ / "data");
    std::unique_ptr<SessionBus> bus = on_bus_case ? std::make_unique<SessionBus>(work_) : nullptr;
    const Env e = bus ? on_bus(env(), *bus) : env();
    // The first copy stays closing until the second start has ended, however long a busy
    // machine takes to bring that start to the lock.
    const fs::path hold = work_ / "hold-exit";
    std::ofstream(hold) << "closing\n";
    Env closing = e;
    closing["VANTREL_TEST_HOLD_EXIT_WHILE"] = hold.string();
    closing["VANTREL_TEST_EVAL"] = kLoaded;
    AppProcess first(work_, closing);
    ASSERT_EQ(first.wait_output("test eval"), ": \"stored\"") << first.err();
    const auto windows = x.wait_for_windows(kTitle, 1);
    ASSERT_EQ(windows.size(), 1u) << first.err();
    x.request_close(windows[0].id);
    ASSERT_TRUE(x.wait_for_no_windows(kTitle));

    x.watch_maps();
    Env restart = started_as(e, "restart");
    restart["VANTREL_TEST_CLOSING_BOUND_MS"] = "300";
    AppProcess second(work_, restart);
    ASSERT_EQ(second.wait_exit(), 0) << second.err();
    EXPECT_EQ(second.err(), "vantrel: the previous copy of Vantrel over " + data_folder().string() + " (process " +
                                std::to_string(first.pid()) + ") is still closing; start it again once that copy has ended\n");
    EXPECT_TRUE(x.wait_startup_complete("restart"));
    EXPECT_EQ(x.maps_seen(), 0);
    EXPECT_FALSE(first.wait_exit(0).has_value()) << "the first copy ended before the second start had met it closing";
    fs::remove(hold);
    EXPECT_EQ(first.wait_exit(), 0) << first.err();
  }
}

TEST_F(LauncherTest, AReplacedLockFileStillKeepsASecondCopyOut) {
  X11 x;
  struct Case {
    const char* name;
    bool bus;
    bool replaced;  // or only removed
  } cases[] = {
      {"removed, on a session bus", true, false},
      {"replaced, on a session bus", true, true},
      {"removed, without a session bus", false, false},
      {"replaced, without a session bus", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    remove_app_folder(work_ / "data");
    std::unique_ptr<SessionBus> bus = c.bus ? std::make_unique<SessionBus>(work_) : nullptr;
    const Env e = bus ? on_bus(env(), *bus) : env();
    AppProcess first(work_, [&] { Env f = e; f["VANTREL_TEST_EVAL"] = kLoaded; return f; }());
    ASSERT_EQ(first.wait_output("test eval"), ": \"stored\"") << first.err();
    const auto windows = x.wait_for_windows(kTitle, 1);
    ASSERT_EQ(windows.size(), 1u) << first.err();

    // A sync tool or a tidy-up at work in the data folder.
    const fs::path lock = data_folder() / "instance.lock";
    if (c.replaced) {
      std::ofstream(data_folder() / "instance.lock.synced") << "1234\n";
      fs::rename(data_folder() / "instance.lock.synced", lock);
    } else {
      fs::remove(lock);
    }
    // Without a bus the second start cannot ask: the running copy has locked the file again
    // by itself by the time it comes.
    if (!bus) ASSERT_TRUE(wait_for_record(lock, first.pid(), " running\n")) << text_of(lock);

    AppProcess second(work_, e);
    ASSERT_EQ(second.wait_exit(), 0) << second.err();
    if (bus) {
      EXPECT_EQ(second.err(), kAsked + "\n");
      EXPECT_TRUE(first.wait_output(kPresented)) << first.out();
    } else {
      EXPECT_EQ(second.err(), "vantrel: Vantrel is already running over " + data_folder().string() +
                                  " (process " + std::to_string(first.pid()) + ")\n");
    }
    EXPECT_EQ(x.windows_titled(kTitle).size(), 1u);
    // Asked or not, the running copy holds the file at the name again.
    EXPECT_TRUE(wait_for_record(lock, first.pid(), " running\n")) << text_of(lock);
    AppProcess third(work_, env());
    EXPECT_EQ(third.wait_exit(), 0) << third.err();
    EXPECT_NE(third.err().find("already running over"), std::string::npos) << third.err();

    x.request_close(windows[0].id);
    EXPECT_EQ(first.wait_exit(), 0) << first.err();
  }
}

// A home folder on NFS without its lock service: every lock fails with ENOLCK.
TEST_F(LauncherTest, AFolderWhereLocksFailIsNamedWithTheCause) {
  X11 x;
  const std::string cause = "cannot lock " + (data_folder() / "instance.lock").string() +
                            ": No locks available (os error 37)";
  {
    SCOPED_TRACE("on a session bus: the name keeps a second copy out");
    SessionBus bus(work_);
    Env e = on_bus(env(), bus);
    e["LD_PRELOAD"] = VANTREL_NO_LOCK_SHIM;
    e["LC_ALL"] = "C";
    AppProcess first(work_, e);
    const auto windows = x.wait_for_windows(kTitle, 1);
    ASSERT_EQ(windows.size(), 1u) << first.err();
    // Said where a user started from a launcher sees it, not only on standard error and in the log.
    EXPECT_EQ(x.wait_for_windows("Vantrel cannot lock its data folder", 1).size(), 1u);
    const std::string warning = "locks do not work in " + data_folder().string() + " (" + cause +
                                "): only the session bus keeps a second copy out, not one started in another "
                                "session or on another computer that shares the folder";
    EXPECT_NE(first.err().find("vantrel: " + warning + "\n"), std::string::npos) << first.err();
    ASSERT_TRUE(wait_for_file(log_file()));
    EXPECT_NE(text_of(log_file()).find("[WARN] " + warning), std::string::npos) << text_of(log_file());

    AppProcess second(work_, e);
    ASSERT_EQ(second.wait_exit(), 0) << second.err();
    EXPECT_EQ(second.err(), kAsked + "\n");
    EXPECT_EQ(x.windows_titled(kTitle).size(), 1u);
    x.request_close(windows[0].id);
    EXPECT_EQ(first.wait_exit(), 0) << first.err();
  }
  {
    SCOPED_TRACE("without a session bus: nothing would keep a second copy out");
    Env e = started_as(env(), "refused");
    e["LD_PRELOAD"] = VANTREL_NO_LOCK_SHIM;
    e["LC_ALL"] = "C";
    x.watch_maps();
    AppProcess alone(work_, e);
    ASSERT_EQ(alone.wait_exit(), 101) << alone.err();
    EXPECT_EQ(alone.err(), "vantrel: cannot keep a second copy out of " + data_folder().string() +
                               ": locks do not work there (" + cause +
                               ") and no session bus name keeps one out instead\n");
    EXPECT_TRUE(x.windows_titled(kTitle).empty());
    EXPECT_TRUE(x.wait_startup_complete("refused"));
  }
}

}  // namespace
}  // namespace vantrel::testing
