/*
 * Pure decisions for the window shell, free of GTK and WebKit. is_own_page is the one origin check
 * that navigation_allowed builds on. parse_bridge_message and reply_envelope are the two ends of a
 * command's round trip. closing_wait, after_page_loss and page_loss_notice decide what a closed
 * window or a lost page leads to.
 */
#include "page_rules.h"

#include "serving.h"

namespace vantrel {

bool is_own_page(std::string_view uri) {
  if (uri.substr(0, kPageOrigin.size()) != kPageOrigin) return false;
  std::string_view rest = uri.substr(kPageOrigin.size());
  // "vantrel://localhost.evil/" or "vantrel://localhost:81/" is another origin.
  return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

bool navigation_allowed(std::string_view uri, bool page_loaded) {
  constexpr std::string_view blob = "blob:";
  if (uri.substr(0, blob.size()) == blob) return is_own_page(uri.substr(blob.size()));
  // Any other address passes only before the first page has loaded, and only if it is ours.
  return !page_loaded && is_own_page(uri);
}

std::variant<BridgeMessage, std::string> parse_bridge_message(std::string_view text) {
  nlohmann::json msg = nlohmann::json::parse(text, nullptr, false);
  if (msg.is_discarded() || !msg.is_object()) return std::string("malformed command message");
  auto cmd = msg.find("cmd");
  if (cmd == msg.end() || !cmd->is_string()) return std::string("command message without a name");
  // An empty name is accepted. With neither raw nor args present, the arguments stay an empty
  // object.
  BridgeMessage out{cmd->get<std::string>(), nlohmann::json::object()};
  // raw is checked first, so when both keys appear args is ignored.
  if (auto raw = msg.find("raw"); raw != msg.end()) {
    if (!raw->is_array()) return std::string("malformed raw payload");
    RawPayload bytes;
    bytes.reserve(raw->size());
    for (const auto& b : *raw) {
      // Each element must be an unsigned integer up to 255; -1, 1.5 or 256 refuses the whole
      // message instead of being clamped.
      if (!b.is_number_unsigned() || b.get<std::uint64_t>() > 255) {
        return std::string("malformed raw payload");
      }
      bytes.push_back(static_cast<std::uint8_t>(b.get<std::uint64_t>()));
    }
    out.args = std::move(bytes);
  } else if (auto args = msg.find("args"); args != msg.end()) {
    // Any JSON value is kept as given, null included; an "options" key is never read.
    out.args = std::move(*args);
  }
  return out;
}

std::string reply_envelope(bool ok, const nlohmann::json& value) {
  nlohmann::json envelope{{"ok", ok}, {"value", value}};
  // Replacing bad UTF-8 keeps an answer from turning into an exception here.
  return envelope.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string not_found_error(std::string_view name) {
  return "Command " + std::string(name) + " not found";
}

std::optional<std::chrono::milliseconds> closing_wait(const std::vector<std::string>& unanswered,
                                                      const std::vector<std::string>& answered, const CallWaits& waits) {
  bool keeps = false;
  // The allowance is counted once, not per call: one unanswered 48 s print gives 5 + 48 = 53 s.
  std::chrono::milliseconds total = kSettleAllowance;
  for (const auto& name : unanswered) {
    const CallWait wait = waits(name);
    keeps = keeps || wait.keeps_window;
    // Open calls run one after another, so their waits add up, including the time of calls that do
    // not keep the window: a 15 s printer list ahead of a 48 s print makes 5 + 15 + 48 = 68 s.
    total += wait.at_most;
  }
  // Answered calls can make the window stay but add no time. An answered print with nothing else
  // open waits just the 5 s allowance.
  for (const auto& name : answered) keeps = keeps || waits(name).keeps_window;
  if (!keeps) return std::nullopt;
  return total;
}

bool is_print_command(std::string_view name) { return name == "print_pdf_direct" || name == "print_pdf_dialog"; }

PageLoss after_page_loss(long long now_us, long long last_us) {
  // last_us of 0 means never lost, so a first loss always reloads. Lost at 1 s and again at 2 s
  // gives 1 s < 60 s, so give_up; lost again at 61 s is exactly 60 s, not less, so reload.
  return last_us != 0 && now_us - last_us < kPageLossAgainUs ? PageLoss::give_up : PageLoss::reload;
}

PageLossNotice page_loss_notice(PageLoss what, bool print_open) {
  PageLossNotice notice;
  if (what == PageLoss::reload) {
    notice.title = "The page had to be restarted";
    notice.text = "The page stopped unexpectedly and has been loaded anew. The stored cheques, templates and "
                  "settings are as they were last written; a change made just before may be missing.";
  } else {
    notice.title = "The page stopped again";
    notice.text = "The page stopped unexpectedly again soon after it was restarted, so it is not loaded anew. The "
                  "stored cheques, templates and settings are as they were last written. Close the window and start "
                  "the application again.";
  }
  // The print warning is appended to either text, and the title is left unchanged.
  if (print_open) {
    notice.text += " A print was on its way: its outcome is unknown. Check the printer's queue before printing "
                   "the cheque again.";
  }
  return notice;
}

}  // namespace vantrel
