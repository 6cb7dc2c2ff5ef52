#pragma once
// Pure rules of the window shell: which addresses the view may show, which pages may send
// commands, and the bridge's message format. No GTK or WebKit here.
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "page_command.h"

namespace vantrel {

// A page of our own files: our scheme and host, any path.
bool is_own_page(std::string_view uri);

// Navigation the view may follow: the first load of one of our own pages, and blob: addresses
// our page creates (downloads). Once `page_loaded` nothing replaces the page, not even itself:
// a reload would drop the answers on their way to it.
bool navigation_allowed(std::string_view uri, bool page_loaded);

// One command message as the injected script posts it, a JSON text:
//   {"cmd": name, "args": value, "options": value}   or   {"cmd": name, "raw": [bytes]}
struct BridgeMessage {
  std::string name;
  CommandArgs args;
};
std::variant<BridgeMessage, std::string> parse_bridge_message(std::string_view text);

// The answer handed back to the injected script, which resolves or rejects with `value`.
std::string reply_envelope(bool ok, const nlohmann::json& value);

std::string not_found_error(std::string_view name);

// The commands whose outcome on paper the user must know of when the page goes before it has
// done with their answers.
bool is_print_command(std::string_view name);

// The page's web process ended unexpectedly. The first time the window loads the page anew;
// a second time within `kPageLossAgainUs` of the last it does not, rather than loop, and offers
// to close instead.
inline constexpr long long kPageLossAgainUs = 60LL * 1000 * 1000;
enum class PageLoss { reload, give_up };
// `last_us`: when the page was last lost, 0 for never; times from a monotonic clock.
PageLoss after_page_loss(long long now_us, long long last_us);

// What the window says about it.
struct PageLossNotice {
  std::string title, text;
};
PageLossNotice page_loss_notice(PageLoss what, bool print_open);

}  // namespace vantrel
