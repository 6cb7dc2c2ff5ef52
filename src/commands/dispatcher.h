#pragma once
// The native side's one entry for the page's commands.
#include <optional>
#include <string>

#include "command_bodies.h"
#include "page_command.h"

namespace vantrel {

// What the page's call completes with: a success value, or an error value (always a JSON string).
struct CommandAnswer {
  bool ok = false;
  nlohmann::json value;
};

// Known name: reads the members from `args`, runs the body on this thread and gives the answer.
// Any other name: none, and nothing runs. `events` reach the page that sent the command.
std::optional<CommandAnswer> answer_invoke(const std::string& name, CommandArgs& args, CommandBodies& bodies,
                                           PageEventSender events = {});

// Known name: reads the members, runs the body on this thread, answers once and returns true.
// Any other name: returns false without answering.
bool handle_invoke(PageCommand command, CommandBodies& bodies);

// The error text the command queue answers for a name answer_invoke does not know.
std::string command_not_found(const std::string& name);

}  // namespace vantrel
