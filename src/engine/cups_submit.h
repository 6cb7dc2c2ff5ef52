#pragma once
// Silent printing: the PDF goes to a CUPS destination as it is, with the job options that keep it
// at 100 %.
#include <optional>
#include <string>

#include "engine_args.h"

namespace vantrel::engine {

struct SubmitResult {
  int exit_code = kExitOk;
  std::string message;  // for standard error when the job was not accepted
};

// `printer` none: the default destination. An unreachable server is an error; a server that takes
// the connection and stops answering ends the process with kExitServerSilent (ServerWatch), or,
// once the whole document has left, with kExitUnconfirmed unless it is found to hold the job. A
// server that asks for a password gets none: kExitNeedsPassword.
SubmitResult submit_to_cups(const std::optional<std::string>& printer, const std::string& path, const Paper& paper);

}  // namespace vantrel::engine
