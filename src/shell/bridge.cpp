#include "bridge.h"

#include <algorithm>
#include <memory>
#include <string>

#include "bridge_script.h"
#include "page_rules.h"

namespace vantrel {
namespace {

struct Bridge {
  WebKitWebView* view;  // not owned: the bridge lives as long as the view's content manager
  CommandHandler handler;
  OpenCalls& calls;
  std::shared_ptr<PageEvents> events;
};

bool from_own_page(const Bridge& bridge) {
  const char* uri = webkit_web_view_get_uri(bridge.view);
  return uri && is_own_page(uri);
}

// The answers' values are made in a context of our own that lives as long as the process: a
// message's own context, kept until a late answer and released then, takes JavaScriptCore down
// with it as its machine is destroyed.
JSCContext* answer_context() {
  static JSCContext* context = jsc_context_new();
  return context;
}

// One pending call of the page. Answers once; a call that nobody answered is rejected when
// the last reference goes, so the page's promise never hangs.
class PendingReply {
 public:
  PendingReply(WebKitScriptMessageReply* reply, std::string name, OpenCalls& calls)
      : reply_(webkit_script_message_reply_ref(reply)), name_(std::move(name)), calls_(calls), page_(calls.page) {
    calls_.unanswered.push_back(name_);
  }
  ~PendingReply() {
    if (!answered_) answer(false, "Command " + name_ + " was not answered");
    webkit_script_message_reply_unref(reply_);
  }
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;

  bool answered() const { return answered_; }

  void answer(bool ok, const nlohmann::json& value) {
    if (answered_) return;
    answered_ = true;
    if (page_ != calls_.page) {
      g_message("the answer to %s came for a page that has gone: it is dropped", name_.c_str());
      return;
    }
    std::string envelope = reply_envelope(ok, value);
    JSCValue* js = jsc_value_new_string(answer_context(), envelope.c_str());
    webkit_script_message_reply_return_value(reply_, js);
    g_object_unref(js);
    auto& waiting = calls_.unanswered;
    if (auto it = std::find(waiting.begin(), waiting.end(), name_); it != waiting.end()) waiting.erase(it);
    calls_.answered.push_back(name_);
    if (calls_.on_answer) calls_.on_answer(name_, ok, value);
  }

 private:
  WebKitScriptMessageReply* reply_;
  std::string name_;
  OpenCalls& calls_;
  const std::uint64_t page_;  // the page that sent the call
  bool answered_ = false;
};

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                    gpointer data) {
  auto* bridge = static_cast<Bridge*>(data);
  if (!from_own_page(*bridge)) {
    const char* uri = webkit_web_view_get_uri(bridge->view);
    g_warning("refused a command from %s: not one of our own pages", uri ? uri : "(no page)");
    webkit_script_message_reply_return_error_message(reply, "commands are accepted only from the application's own pages");
    return TRUE;
  }
  // Every message from our page is settled by the script once its reply has been handled.
  if (!jsc_value_is_string(value)) {
    bridge->calls.answered.push_back("");
    webkit_script_message_reply_return_error_message(reply, "malformed command message");
    return TRUE;
  }
  char* text = jsc_value_to_string(value);
  auto parsed = parse_bridge_message(text);
  g_free(text);

  if (auto* error = std::get_if<std::string>(&parsed)) {
    PendingReply(reply, "", bridge->calls).answer(false, *error);
    return TRUE;
  }
  auto& message = std::get<BridgeMessage>(parsed);
  auto pending = std::make_shared<PendingReply>(reply, message.name, bridge->calls);
  PageCommand command{message.name, std::move(message.args),
                      [pending](bool ok, nlohmann::json v) { pending->answer(ok, v); },
                      bridge->events->to_current_page()};
  bool known = bridge->handler && bridge->handler(std::move(command));
  if (!known && !pending->answered()) pending->answer(false, not_found_error(message.name));
  return TRUE;
}

void on_settled(WebKitUserContentManager*, gpointer, gpointer data) {
  auto* bridge = static_cast<Bridge*>(data);
  auto& calls = bridge->calls;
  if (!from_own_page(*bridge) || calls.answered.empty()) return;
  calls.answered.pop_front();
  if (calls.count() == 0 && calls.on_settled) calls.on_settled();
}

}  // namespace

bool OpenCalls::print_open() const {
  return std::any_of(unanswered.begin(), unanswered.end(), is_print_command) ||
         std::any_of(answered.begin(), answered.end(), is_print_command);
}

void OpenCalls::page_lost() {
  unanswered.clear();
  answered.clear();
  ++page;
}

std::shared_ptr<PageEvents> install_bridge(WebKitUserContentManager* manager, WebKitWebView* view,
                                           CommandHandler handler, OpenCalls& calls) {
  WebKitUserScript* script = webkit_user_script_new(
      kBridgeScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
      nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);

  auto events = PageEvents::follow(view);
  auto* bridge = new Bridge{view, std::move(handler), calls, events};
  g_signal_connect_data(manager, "script-message-with-reply-received::vantrel",
                        G_CALLBACK(on_message), bridge,
                        [](gpointer p, GClosure*) { delete static_cast<Bridge*>(p); },
                        GConnectFlags(0));
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, kBridgeHandlerName,
                                                                         nullptr);
  // The bridge's data is freed with the first handler's closure, which lives as long as this one.
  g_signal_connect(manager, "script-message-received::vantrel_settled", G_CALLBACK(on_settled), bridge);
  webkit_user_content_manager_register_script_message_handler(manager, kSettledHandlerName);
  return events;
}

}  // namespace vantrel
