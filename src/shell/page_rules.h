#pragma once
// Pure rules of the window shell: which addresses the view may show, which pages may send
// commands, the bridge's message format, and how long a closed window waits for the page's calls.
// No GTK or WebKit here.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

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

// What a window closed while a call of that name is open makes of it: whether the window stays
// for it (a print, whose answer the page puts in the register), and how long it may still take.
struct CallWait {
  bool keeps_window = false;
  std::chrono::milliseconds at_most{0};
};
using CallWaits = std::function<CallWait(const std::string& name)>;

// The page's turn, after an answer, to do what it asks (store a printed cheque).
inline constexpr std::chrono::milliseconds kSettleAllowance{5000};

// How long a window closed with these calls open stays: none when no open call keeps it (it
// closes at once); else what every call not yet answered may still take, one after the other as
// they run, and the page's turn. `unanswered` and `answered` (not yet settled) are the calls' names.
std::optional<std::chrono::milliseconds> closing_wait(const std::vector<std::string>& unanswered,
                                                      const std::vector<std::string>& answered, const CallWaits& waits);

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
