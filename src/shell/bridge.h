#pragma once
#include <webkit2/webkit2.h>

#include "page_command.h"

namespace vantrel {

// Injects the page script and delivers command messages to `handler`, but only while `view`
// shows one of our own pages: a foreign page loaded by mistake must not drive the printer.
void install_bridge(WebKitUserContentManager* manager, WebKitWebView* view, CommandHandler handler);

}  // namespace vantrel
