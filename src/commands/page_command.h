#pragma once
// One command from the page, as the window shell hands it to the dispatcher.
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace vantrel {

// A whole argument that was an ArrayBuffer, a typed array or an Array arrives as raw bytes instead of JSON.
using RawPayload = std::vector<std::uint8_t>;
using CommandArgs = std::variant<nlohmann::json, RawPayload>;

// One-shot reply: ok=true carries the success value, ok=false the error value (always a JSON string).
using CommandReply = std::function<void(bool ok, nlohmann::json value)>;

// Tells the page of something that happened after an answer (a print dialog closed). Callable from
// any thread, any number of times; the event goes to the page it was made for, and is dropped
// once that page has gone (reloaded, lost, or the window closed).
using PageEventSender = std::function<void(const std::string& name, nlohmann::json detail)>;

struct PageCommand {
  std::string name;
  CommandArgs args;
  CommandReply reply;
  PageEventSender events;  // addressed to the page that sent the command; may be empty
};

// Answers true when the name was known (the reply has then been called once), false otherwise
// (the reply was not called; the shell then answers "Command {name} not found"). The window's
// handler, CommandQueue::handler, takes every name and answers an unknown one itself.
using CommandHandler = std::function<bool(PageCommand)>;

}  // namespace vantrel
