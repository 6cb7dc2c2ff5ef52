#pragma once
// The one road from the native side to the page for what happens after an answer: events, each
// with a name and a JSON detail, handed to the listeners the page registered on the bridge
// (bridge_script.h). An event is addressed to one page: once that page has gone (reloaded, its
// web process lost), events for it are dropped, never shown to the page that replaced it.
#include <webkit2/webkit2.h>

#include <cstdint>
#include <memory>

#include "page_command.h"

namespace vantrel {

class PageEvents {
 public:
  // Follows `view`'s pages from now on. Senders may outlive the view: their events are then dropped.
  static std::shared_ptr<PageEvents> follow(WebKitWebView* view);

  // A sender addressed to the page the view shows now. Call on the loop's thread.
  PageEventSender to_current_page();

 private:
  struct Page;
  explicit PageEvents(std::shared_ptr<Page> page) : page_(std::move(page)) {}
  std::shared_ptr<Page> page_;
};

}  // namespace vantrel
