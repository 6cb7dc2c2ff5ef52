#pragma once
#include <webkit2/webkit2.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "page_command.h"
#include "page_events.h"

namespace vantrel {

// The page's calls that are not yet settled: sent, and not yet answered and done with. The page
// is done with an answer once it has run everything the answer started in it (a printed cheque's
// register entry is stored then), which the injected script reports at its next turn.
struct OpenCalls {
  std::vector<std::string> unanswered;  // the names of the calls sent and not yet answered
  std::deque<std::string> answered;     // answered, the page not yet done with them: oldest first
  std::size_t count() const { return unanswered.size() + answered.size(); }
  std::function<void()> on_settled;  // runs on the loop's thread each time the count drops to 0
  // Runs on the loop's thread as each call is answered, after the page has been handed the answer.
  std::function<void(const std::string& name, bool ok, const nlohmann::json& value)> on_answer;
  // A print is among them, answered or not (page_rules.h).
  bool print_open() const;
  // The page has gone (its web process ended): its calls are dropped with it, and an answer that
  // comes for one of them later is neither delivered nor counted.
  void page_lost();
  std::uint64_t page = 0;  // which page the calls are of: one more at each loss
};

// Injects the page script and delivers command messages to `handler`, but only while `view`
// shows one of our own pages: a foreign page loaded by mistake must not drive the printer.
// `calls` counts our pages' calls and outlives the view.
// Each command carries a sender of events addressed to the page that sent it. The events' follower
// is handed back, for events that answer no command.
std::shared_ptr<PageEvents> install_bridge(WebKitUserContentManager* manager, WebKitWebView* view,
                                           CommandHandler handler, OpenCalls& calls);

}  // namespace vantrel
