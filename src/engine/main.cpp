// The print engine: prints a PDF silently through CUPS, through a print dialog, or shows it.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cups_submit.h"
#include "engine_args.h"
#include "pdf_file.h"
#include "windows_module.h"

using namespace vantrel::engine;

int main(int argc, char** argv) {
  // Nothing of the engine may prompt on a terminal nobody watches: leave the one it was started
  // from (a process that already leads its session keeps it, and libcups is told no password).
  setsid();
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto parsed = parse_engine_args(args);
  if (const auto* usage = std::get_if<UsageError>(&parsed)) {
    std::fprintf(stderr, "%s%s\n", kEngineMessagePrefix, usage->message.c_str());
    return kExitUsage;
  }
  const auto& request = std::get<EngineRequest>(parsed);
  if (const auto problem = pdf_file_problem(request.path)) {
    std::fprintf(stderr, "%s%s\n", kEngineMessagePrefix, problem->c_str());
    return kExitBadFile;
  }

  switch (request.mode) {
    case Mode::print_named:
    case Mode::print_default: {
      const auto printer = request.mode == Mode::print_named ? std::optional(request.printer) : std::nullopt;
      const auto result = submit_to_cups(printer, request.path, request.paper);
      if (result.exit_code != kExitOk) std::fprintf(stderr, "%s%s\n", kEngineMessagePrefix, result.message.c_str());
      return result.exit_code;
    }
    case Mode::dialog:
    case Mode::view:
      return run_window(request);
  }
  return kExitUsage;
}
