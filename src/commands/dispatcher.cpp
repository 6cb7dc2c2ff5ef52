#include "dispatcher.h"

#include <string_view>
#include <utility>

#include "arg_readers.h"

namespace vantrel {
namespace {

enum class Command { none, get_system_printers, print_pdf_direct, print_pdf_dialog, open_pdf_preview };

// Byte for byte: no case folding, no trimming, no prefix match.
Command command_named(std::string_view name) {
  if (name == "print_pdf_direct") return Command::print_pdf_direct;
  if (name == "print_pdf_dialog") return Command::print_pdf_dialog;
  if (name == "open_pdf_preview") return Command::open_pdf_preview;
  if (name == "get_system_printers") return Command::get_system_printers;
  return Command::none;
}

void answer(const CommandReply& reply, const BodyResult& result) {
  if (reply) reply(result.ok, nlohmann::json(result.text));
}

void answer_error(const CommandReply& reply, const std::string& text) {
  if (reply) reply(false, nlohmann::json(text));
}

// Members are read in the command's order; the first failure is answered and nothing later runs.
void run(Command which, const std::string& name, CommandArgs& args, const CommandReply& reply,
         CommandBodies& bodies) {
  if (which == Command::get_system_printers) {
    nlohmann::json list = nlohmann::json::array();
    for (auto& printer : bodies.get_system_printers()) list.push_back(std::move(printer));
    if (reply) reply(true, std::move(list));
    return;
  }

  auto bytes = read_byte_array_arg(name, "bytes", args);
  if (!bytes) return answer_error(reply, *bytes.error);

  if (which == Command::open_pdf_preview) {
    args = nlohmann::json();  // the JSON copy of the PDF is no longer needed while the body runs
    return answer(reply, bodies.open_pdf_preview(std::move(bytes.value)));
  }

  std::optional<std::string> printer_name;
  if (which == Command::print_pdf_direct) {
    auto printer = read_optional_text_arg(name, "printerName", args);
    if (!printer) return answer_error(reply, *printer.error);
    printer_name = std::move(printer.value);
  }
  const auto width = read_optional_number_arg(name, "pageWidthMm", args);
  if (!width) return answer_error(reply, *width.error);
  const auto height = read_optional_number_arg(name, "pageHeightMm", args);
  if (!height) return answer_error(reply, *height.error);

  args = nlohmann::json();
  if (which == Command::print_pdf_direct) {
    return answer(reply, bodies.print_pdf_direct(std::move(bytes.value), std::move(printer_name), width.value,
                                                 height.value));
  }
  answer(reply, bodies.print_pdf_dialog(std::move(bytes.value), width.value, height.value));
}

}  // namespace

bool handle_invoke(PageCommand command, CommandBodies& bodies) {
  const Command which = command_named(command.name);
  if (which == Command::none) return false;
  run(which, command.name, command.args, command.reply, bodies);
  return true;
}

CommandHandler make_command_handler(CommandBodies& bodies) {
  return [&bodies](PageCommand command) { return handle_invoke(std::move(command), bodies); };
}

std::string command_not_found(const std::string& name) { return "Command " + name + " not found"; }

}  // namespace vantrel
