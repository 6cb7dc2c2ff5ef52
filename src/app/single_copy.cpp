#include "single_copy.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include <glib.h>

#include "folder_lock.h"
#include "instance.h"
#include "startup.h"
#include "test_hooks.h"

namespace vantrel {
namespace {

using Clock = std::chrono::steady_clock;
using State = os::FolderLock::State;

// How long a second start waits for an answer from a copy whose start-up is done, or that cannot
// be told starting (its record not written): far longer than an answer takes, short enough for
// someone who clicked the launcher. A copy seen starting is waited for as long as it starts.
constexpr auto kWaitForRunningCopy = std::chrono::seconds(3);
constexpr auto kRetry = std::chrono::milliseconds(20);
constexpr int kNoTimeout = G_MAXINT;  // as GDBus takes it

// This copy's lock. Never let go before the process ends: the web view's storage process
// writes the page's last changes to the register a moment after the window has gone, and a
// next copy that read the register before that would write it back without them.
os::FolderLock* held = nullptr;

int ms_left(Clock::time_point until) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
  return static_cast<int>(std::max<long long>(left, 500));
}

void say(const std::string& line) {
  std::fprintf(stderr, "vantrel: %s\n", line.c_str());
  std::fflush(stderr);
}

// The copy that said it is closing has not ended within its own longest wait.
FolderClaim still_closing(const std::string& product, const std::filesystem::path& data_dir, pid_t holder) {
  const std::string process = holder > 0 ? " (process " + std::to_string(holder) + ")" : "";
  say("the previous copy of " + product + " over " + data_dir.string() + process +
      " is still closing; start it again once that copy has ended");
  complete_startup_notification();
  return {};
}

FolderClaim handed_over(const std::string& product) {
  say(product + " is already running; asked the running copy to show its window");
  complete_startup_notification();
  return {};
}

// Nothing can bring the running copy's window forward: say where it runs, and end the wait.
FolderClaim told_of(const std::string& product, const std::filesystem::path& data_dir, pid_t holder) {
  const std::string process = holder > 0 ? " (process " + std::to_string(holder) + ")" : "";
  say(product + " is already running over " + data_dir.string() + process);
  complete_startup_notification();
  return {};
}

// Each later start asks, and once a second in between: a lock file that a sync or backup tool
// removed or replaced is locked again, so the next start still meets the lock. A start that
// took the new file itself is about to let it go to hand over: only a file that stays locked by
// another is worth a warning.
void renew_lock(bool on_request) {
  if (!held) return;
  static int lost_in_a_row = 0;
  switch (held->renew()) {
    case os::FolderLock::Renewal::kept:
      lost_in_a_row = 0;
      break;
    case os::FolderLock::Renewal::retaken:
      lost_in_a_row = 0;
      g_message("the data folder's lock file was removed or replaced; locked it again");
      break;
    case os::FolderLock::Renewal::lost:
      if (!on_request && ++lost_in_a_row == 3) {
        g_warning("the data folder's lock file was replaced and another process keeps the new one locked");
      }
      break;
  }
}

void keep(std::unique_ptr<os::FolderLock> lock) {
  held = lock.release();
  g_timeout_add_seconds(
      1,
      [](gpointer) -> gboolean {
        renew_lock(false);
        return G_SOURCE_CONTINUE;
      },
      nullptr);
}

// Test builds: a start-up as slow as on a busy machine or a network home, between taking the
// folder and owning the name.
void slow_start_for_test() {
  if (const char* ms = test_hook_value("VANTREL_TEST_SLOW_START_MS")) g_usleep(1000 * std::atol(ms));
}

}  // namespace

FolderClaim claim_data_folder(const std::string& app_id, const std::string& product,
                              const std::filesystem::path& data_dir, std::chrono::milliseconds closing_bound) {
  auto until = Clock::now() + kWaitForRunningCopy;
  // Test builds: a closing copy's bound short enough to pass within a test.
  if (const char* ms = test_hook_value("VANTREL_TEST_CLOSING_BOUND_MS")) closing_bound = std::chrono::milliseconds(std::atol(ms));
  bool closing_seen = false;
  for (;;) {
    auto lock = std::make_unique<os::FolderLock>(os::FolderLock::take(data_dir / "instance.lock"));
    const State state = lock->state();
    if (state == State::failed) {
      complete_startup_notification();
      throw Fatal("unable to build the application: " + lock->error());
    }

    // A holder seen holding the lock answers once its loop runs, however long a busy machine
    // keeps it from that; should it end first, the bus says so at once.
    const int answer_ms = lock->holder() > 0 ? kNoTimeout : ms_left(until);
    const Handover asked = ask_running_copy(app_id, data_dir, answer_ms);
    if (asked == Handover::shown) {
      // Also when our lock was taken: the running copy holds a lock file that has been
      // replaced, and locks the new one again once we have let it go.
      lock->release();
      return handed_over(product);
    }
    if (state == State::held) {
      slow_start_for_test();
      FolderClaim claim{true, {}, false};
      // A record that could not be written is a warning for the log: the lock is ours.
      claim.record_warning = lock->error();
      claim.name_taken = own_bus_name(app_id, data_dir, [] { renew_lock(true); }) == BusName::taken;
      // Said only now that the name is owned (or cannot be): a later start that reads it finds
      // this copy on the bus.
      lock->mark_running();
      keep(std::move(lock));
      return claim;
    }
    if (state == State::failed_unsupported) {
      // Then only the name on the session bus keeps a second copy out; without it nothing would.
      const BusName name = own_bus_name(app_id, data_dir, nullptr);
      if (name != BusName::owned) {
        if (ask_running_copy(app_id, data_dir, ms_left(until)) == Handover::shown) return handed_over(product);
        complete_startup_notification();
        throw Fatal("cannot keep a second copy out of " + data_dir.string() + ": locks do not work there (" +
                    lock->error() + ") and no session bus name keeps one out instead");
      }
      FolderClaim claim{true, {}, false};
      claim.warning = "locks do not work in " + data_dir.string() + " (" + lock->error() +
                      "): only the session bus keeps a second copy out, not one started in another session or on "
                      "another computer that shares the folder";
      say(claim.warning);
      return claim;
    }
    // Busy. A copy that has said it is closing is waited for, within its own longest wait,
    // counted from when it was first seen closing.
    const bool closing = asked == Handover::closing || lock->holder_closing();
    if (closing && !closing_seen) {
      closing_seen = true;
      until = std::max(until, Clock::now() + closing_bound);
    }
    if (closing_seen && Clock::now() >= until) return still_closing(product, data_dir, lock->holder());
    // A copy over another folder owns the name, or there is no bus and the running holder is
    // known: nothing will change by waiting.
    if (!closing && (asked == Handover::other_folder || (asked == Handover::no_bus && lock->holder() > 0))) {
      return told_of(product, data_dir, lock->holder());
    }
    // Its process alive and holding the lock, a copy still starting gets on however slowly a
    // busy machine lets it: it owns its name or ends. The answer's wait counts from then.
    const bool starting = !closing && lock->holder() > 0 && !lock->holder_running();
    if (starting && !closing_seen) until = Clock::now() + kWaitForRunningCopy;
    if (!closing && Clock::now() >= until) return told_of(product, data_dir, lock->holder());
    // The holder is starting (its name not yet owned) or closing.
    std::this_thread::sleep_for(kRetry);
  }
}

void closing_data_folder() {
  if (held) held->mark_closing();
}

}  // namespace vantrel
