/*
 * Matches a command name byte for byte, reads that command's members from its arguments in a fixed
 * order and calls the matching CommandBodies method. The first argument error or the body's result
 * becomes the CommandAnswer. answer_invoke leaves unknown names unanswered for its caller.
 * handle_invoke delivers the answer through the command's reply. A cheque's direct print is
 * bracketed by print_begun and print_answered.
 */
#include "dispatcher.h"

#include <string_view>
#include <utility>

#include "arg_readers.h"

namespace vantrel {
namespace {

// none marks a name with no command; answer_invoke gives no answer for it.
enum class Command {
  none,
  get_system_printers,
  print_pdf_direct,
  print_pdf_dialog,
  open_pdf_preview,
  get_data_folder_space,
  unsettled_prints,
  print_settled
};

// Byte for byte: no case folding, no trimming, no prefix match.
Command command_named(std::string_view name) {
  if (name == "print_pdf_direct") return Command::print_pdf_direct;
  if (name == "print_pdf_dialog") return Command::print_pdf_dialog;
  if (name == "open_pdf_preview") return Command::open_pdf_preview;
  if (name == "get_system_printers") return Command::get_system_printers;
  if (name == "get_data_folder_space") return Command::get_data_folder_space;
  if (name == "unsettled_prints") return Command::unsettled_prints;
  if (name == "print_settled") return Command::print_settled;
  return Command::none;
}

CommandAnswer answer_of(const BodyResult& result) { return {result.ok, nlohmann::json(result.text)}; }

CommandAnswer argument_error(const std::string& text) { return {false, nlohmann::json(text)}; }

// `record`: {id, cheque} where the print is of a cheque the page records once printed; absent or
// null for a test sheet.
ArgRead<std::optional<PrintNote>> read_print_note(const std::string& name, const CommandArgs& args) {
  auto found = find_arg(name, "record", args);
  // find_arg's error is passed on unchanged; a missing or null record gives no note and no error.
  if (!found) return {{}, found.error};
  const nlohmann::json* value = found.value;
  if (!value || value->is_null()) return {};
  // A record needs a non-empty string id; cheque is optional and becomes JSON null when absent.
  if (!value->is_object() || !value->contains("id") || !(*value)["id"].is_string() ||
      (*value)["id"].get<std::string>().empty())
    return {{}, vantrel::argument_error(name, "record", "invalid value: " + describe_found(*value) + ", expected a print's id and cheque")};
  return {PrintNote{(*value)["id"], value->value("cheque", nlohmann::json())}, std::nullopt};
}

// Members are read in the command's order; the first failure is answered and nothing later runs.
CommandAnswer run(Command which, const std::string& name, CommandArgs& args, CommandBodies& bodies,
                  PageEventSender events) {
  // The printer list reads no member, so it answers even for a raw payload or unrelated arguments.
  if (which == Command::get_system_printers) {
    nlohmann::json list = nlohmann::json::array();
    for (auto& printer : bodies.get_system_printers()) list.push_back(std::move(printer));
    return {true, std::move(list)};
  }
  if (which == Command::get_data_folder_space) {
    const auto needed = read_optional_number_arg(name, "neededBytes", args);
    if (!needed) return argument_error(*needed.error);
    const FolderSpace space = bodies.data_folder_space(needed.value);
    if (!space.ok) return {false, nlohmann::json(space.error)};
    // freeBytes goes in as the stored count, so the answer stays exact past 2^53, e.g.
    // 9007199254740993.
    return {true, {{"folder", space.folder}, {"freeBytes", space.free_bytes}}};
  }
  if (which == Command::unsettled_prints) return {true, bodies.unsettled_prints()};
  if (which == Command::print_settled) {
    const auto id = read_optional_text_arg(name, "id", args);
    if (!id) return argument_error(*id.error);
    // A missing id and an empty one are both refused before print_settled runs.
    if (!id.value || id.value->empty()) return argument_error(vantrel::argument_error(name, "id", "a print's id is required"));
    bodies.print_settled(*id.value);
    return {true, true};
  }

  // The three PDF commands read bytes first, so a missing bytes is the error answered even when
  // later members are bad too.
  auto bytes = read_byte_array_arg(name, "bytes", args);
  if (!bytes) return argument_error(*bytes.error);

  if (which == Command::open_pdf_preview) {
    args = nlohmann::json();  // the JSON copy of the PDF is no longer needed while the body runs
    return answer_of(bodies.open_pdf_preview(std::move(bytes.value)));
  }

  // Only print_pdf_direct reads printerName; the dialog ignores it even when it has the wrong
  // type.
  std::optional<std::string> printer_name;
  if (which == Command::print_pdf_direct) {
    auto printer = read_optional_text_arg(name, "printerName", args);
    if (!printer) return argument_error(*printer.error);
    printer_name = std::move(printer.value);
  }
  const auto width = read_optional_number_arg(name, "pageWidthMm", args);
  if (!width) return argument_error(*width.error);
  const auto height = read_optional_number_arg(name, "pageHeightMm", args);
  if (!height) return argument_error(*height.error);

  std::optional<PrintNote> note;
  if (which == Command::print_pdf_direct) {
    // record is read after the sizes, so a bad record is answered only once every other member has
    // passed.
    auto read = read_print_note(name, args);
    if (!read) return argument_error(*read.error);
    note = std::move(read.value);
  }

  // Every needed member has been read out by now, so the JSON copy of the PDF can go before the
  // body runs.
  args = nlohmann::json();
  if (which == Command::print_pdf_direct) {
    if (note) {
      // A refusal from print_begun is answered as the error, and the print body never runs.
      if (auto refused = bodies.print_begun(*note, printer_name)) return {false, nlohmann::json(*refused)};
    }
    BodyResult result = bodies.print_pdf_direct(std::move(bytes.value), printer_name, width.value, height.value);
    // print_answered sees the body's result whether it succeeded or failed.
    if (note) bodies.print_answered(*note, result);
    return answer_of(result);
  }
  // Only print_pdf_dialog reaches here, and it alone is handed the page's event sender.
  return answer_of(bodies.print_pdf_dialog(std::move(bytes.value), width.value, height.value, std::move(events)));
}

}  // namespace

std::optional<CommandAnswer> answer_invoke(const std::string& name, CommandArgs& args, CommandBodies& bodies,
                                           PageEventSender events) {
  const Command which = command_named(name);
  if (which == Command::none) return std::nullopt;
  return run(which, name, args, bodies, std::move(events));
}

bool handle_invoke(PageCommand command, CommandBodies& bodies) {
  auto answer = answer_invoke(command.name, command.args, bodies, std::move(command.events));
  if (!answer) return false;
  // An empty reply is skipped, but the command still counts as handled and true is returned.
  if (command.reply) command.reply(answer->ok, std::move(answer->value));
  return true;
}

std::string command_not_found(const std::string& name) { return "Command " + name + " not found"; }

}  // namespace vantrel
