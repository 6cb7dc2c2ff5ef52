/*
 * Keeps native events from reaching a page other than the one they were meant for. follow creates
 * the shared Page state and hooks three view signals through one heap-held weak pointer. A
 * committed load or a lost web process bumps the shown count, and destroy clears the view.
 * to_current_page captures the count at that moment. Each later send is posted to the event loop
 * and is delivered only if the view still exists and the count has not moved since.
 */
#include "page_events.h"

#include <string>

#include "shell.h"

namespace vantrel {

// Loop's thread only, except the shared pointer's count.
struct PageEvents::Page {
  WebKitWebView* view = nullptr;  // nulled as the view goes
  std::uint64_t shown = 0;        // counts the documents the view has shown: a new one, a new page
};

namespace {

// Calls the handler the bridge script installed if it exists; with no handler the function returns
// false and the event goes nowhere.
constexpr const char* kDeliver = "return window.__VANTREL_EVENT__ ? window.__VANTREL_EVENT__(event) : false;";

void deliver(WebKitWebView* view, const std::string& name, const nlohmann::json& detail) {
  // Invalid UTF-8 in the detail is replaced rather than thrown on, so one bad byte cannot abort
  // delivery.
  const std::string text = nlohmann::json{{"name", name}, {"detail", detail}}.dump(
      -1, ' ', false, nlohmann::json::error_handler_t::replace);
  GVariantBuilder args;
  g_variant_builder_init(&args, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&args, "{sv}", "event", g_variant_new_string(text.c_str()));
  // Nothing waits for the result: no cancellable and no callback are passed, so script errors go
  // unseen here.
  webkit_web_view_call_async_javascript_function(view, kDeliver, -1, g_variant_builder_end(&args), nullptr, nullptr,
                                                 nullptr, nullptr, nullptr);
}

}  // namespace

std::shared_ptr<PageEvents> PageEvents::follow(WebKitWebView* view) {
  auto page = std::make_shared<Page>();
  page->view = view;
  // The signals' weak hold: they stop with the view, while the state lives as long as a sender.
  auto* held = new std::weak_ptr<Page>(page);
  g_signal_connect_data(view, "load-changed",
                        G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer p) {
                          if (event == WEBKIT_LOAD_COMMITTED)
                            if (auto page = static_cast<std::weak_ptr<Page>*>(p)->lock()) ++page->shown;
                        }),
                        held, nullptr, GConnectFlags(0));
  g_signal_connect_data(view, "web-process-terminated",
                        G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason, gpointer p) {
                          if (auto page = static_cast<std::weak_ptr<Page>*>(p)->lock()) ++page->shown;
                        }),
                        held, nullptr, GConnectFlags(0));
  // Only this connection frees `held`, when its closure is destroyed; the other two handlers share
  // the same pointer and pass no notify of their own.
  g_signal_connect_data(view, "destroy",
                        G_CALLBACK(+[](WebKitWebView*, gpointer p) {
                          auto* held = static_cast<std::weak_ptr<Page>*>(p);
                          if (auto page = held->lock()) page->view = nullptr;
                        }),
                        held, [](gpointer p, GClosure*) { delete static_cast<std::weak_ptr<Page>*>(p); },
                        GConnectFlags(0));
  return std::shared_ptr<PageEvents>(new PageEvents(std::move(page)));
}

PageEventSender PageEvents::to_current_page() {
  // The count is read now, on the loop's thread. Example: shown is 3 when the sender is made, and
  // a reload commits and makes it 4; a later event then sees 4 != 3 and is dropped.
  return [page = page_, addressed = page_->shown](const std::string& name, nlohmann::json detail) {
    // The check and the delivery are posted to the loop, where Page's fields are written, instead
    // of reading them wherever the sender is called.
    post_to_event_loop([page, addressed, name, detail = std::move(detail)] {
      if (!page->view || page->shown != addressed) {
        g_message("an event (%s) for a page that has gone was dropped", name.c_str());
        return;
      }
      deliver(page->view, name, detail);
    });
  };
}

}  // namespace vantrel
