#include "command_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>

namespace vantrel {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// Bodies whose printer listing blocks until the test lets it go, as a listing waiting on a silent
// print server would; every body notes how many bodies run at the same moment.
class GatedBodies : public CommandBodies {
 public:
  std::promise<void> listing_entered;
  std::promise<void> release_listing;
  std::atomic<int> running = 0, most_at_once = 0, started = 0;

  std::vector<std::string> get_system_printers() override {
    Running r(*this);
    listing_entered.set_value();
    release_listing.get_future().wait();
    return {"Office"};
  }
  BodyResult print_pdf_direct(std::vector<std::uint8_t> b, std::optional<std::string> p, std::optional<double>,
                              std::optional<double>) override {
    Running r(*this);
    return BodyResult::success("printed " + std::to_string(b.size()) + " on " + p.value_or("default"));
  }
  BodyResult print_pdf_dialog(std::vector<std::uint8_t>, std::optional<double>, std::optional<double>, PageEventSender) override {
    Running r(*this);
    return BodyResult::success("dialog");
  }
  BodyResult open_pdf_preview(std::vector<std::uint8_t>) override {
    Running r(*this);
    return BodyResult::failure("no viewer");
  }

 private:
  struct Running {
    explicit Running(GatedBodies& b) : b(b) {
      ++b.started;
      const int now = ++b.running;
      for (int most = b.most_at_once; now > most && !b.most_at_once.compare_exchange_weak(most, now);) {
      }
    }
    ~Running() { --b.running; }
    GatedBodies& b;
  };
};

// Stands in for the event loop: posted tasks wait here until the test thread runs them.
class Loop {
 public:
  CommandQueue::Post post() {
    return [this](std::function<void()> task) {
      std::lock_guard lock(mutex_);
      tasks_.push_back(std::move(task));
      posted_.notify_one();
    };
  }
  // Runs posted tasks on this thread until `done` holds; false if nothing came for a minute.
  bool run_until(const std::function<bool()>& done) {
    while (!done()) {
      std::function<void()> task;
      {
        std::unique_lock lock(mutex_);
        if (!posted_.wait_for(lock, 60s, [this] { return !tasks_.empty(); })) return false;
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      task();
    }
    return true;
  }

 private:
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> tasks_;
};

struct Answered {
  std::string name;
  bool ok;
  json value;
  bool on_loop_thread;
};

TEST(CommandQueue, AnswersEveryCommandOnceInItsTurnWithoutHoldingTheLoop) {
  GatedBodies bodies;
  Loop loop;
  std::vector<Answered> answered;
  const auto loop_thread = std::this_thread::get_id();
  {
    CommandQueue queue(bodies, loop.post());
    const CommandHandler handler = queue.handler();
    const auto send = [&](std::string name, CommandArgs args) {
      return handler(PageCommand{name, std::move(args), [&answered, name, loop_thread](bool ok, json value) {
                                   answered.push_back({name, ok, std::move(value),
                                                       std::this_thread::get_id() == loop_thread});
                                 }});
    };
    // The page sends these at once; the first keeps its body waiting.
    EXPECT_TRUE(send("get_system_printers", json::object()));
    EXPECT_TRUE(send("print_pdf_direct", json{{"bytes", {37, 80}}, {"printerName", "Office"}}));
    EXPECT_TRUE(send("print_pdf_dialog", json{{"pageWidthMm", 210}}));
    EXPECT_TRUE(send("no_such_command", json::object()));
    EXPECT_TRUE(send("open_pdf_preview", json{{"bytes", json::array()}}));
    EXPECT_TRUE(send("print_pdf_direct", json{{"bytes", {1}}}));

    // Every send returned while the listing's body still waits: the loop was never held.
    const bool entered = bodies.listing_entered.get_future().wait_for(60s) == std::future_status::ready;
    EXPECT_EQ(bodies.started, 1) << "a later command began before the listing had its answer";
    bodies.release_listing.set_value();
    ASSERT_TRUE(entered) << "the listing never began";
    ASSERT_TRUE(loop.run_until([&] { return answered.size() == 6; }));
  }

  const std::vector<std::tuple<std::string, bool, json>> expected = {
      {"get_system_printers", true, json::array({"Office"})},
      {"print_pdf_direct", true, "printed 2 on Office"},
      {"print_pdf_dialog", false,
       "invalid args `bytes` for command `print_pdf_dialog`: command print_pdf_dialog missing required key bytes"},
      {"no_such_command", false, "Command no_such_command not found"},
      {"open_pdf_preview", false, "no viewer"},
      {"print_pdf_direct", true, "printed 1 on default"},
  };
  ASSERT_EQ(answered.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(answered[i].name, std::get<0>(expected[i]));
    EXPECT_EQ(answered[i].ok, std::get<1>(expected[i]));
    EXPECT_EQ(answered[i].value, std::get<2>(expected[i]));
    EXPECT_TRUE(answered[i].on_loop_thread);
  }
  EXPECT_EQ(bodies.most_at_once, 1);
}

}  // namespace
}  // namespace vantrel
