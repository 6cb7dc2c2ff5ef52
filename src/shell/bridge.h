#pragma once
#include <webkit2/webkit2.h>

#include <functional>

#include "page_command.h"

namespace vantrel {

// The page's calls that are not yet settled: sent, and not yet answered and done with. The page
// is done with an answer once it has run everything the answer started in it (a printed cheque's
// register entry is stored then), which the injected script reports at its next turn.
struct OpenCalls {
  int count = 0;
  bool print_open = false;  // a print is among them (cleared when none is open)
  std::function<void()> on_settled;  // runs on the loop's thread each time `count` drops to 0
};

// Injects the page script and delivers command messages to `handler`, but only while `view`
// shows one of our own pages: a foreign page loaded by mistake must not drive the printer.
// `calls` counts our pages' calls and outlives the view.
void install_bridge(WebKitUserContentManager* manager, WebKitWebView* view, CommandHandler handler, OpenCalls& calls);

}  // namespace vantrel
