#include "system_command_bodies.h"

#include <cerrno>

#include "engine_args.h"
#include "engine_messages.h"
#include "engine_image.h"
#include "printer_names.h"
#include "process.h"
#include "utf8.h"

namespace vantrel::printing {

namespace {

constexpr const char* kPrinted = kPrintedAnswer;
constexpr const char* kDispatched = kViewerAnswer;
constexpr const char* kDialogOpened = "Print dialog opened.";
constexpr const char* kPreviewOpened = "Cheque opened in system preview";

// Answered instead of a success text when nothing at all could be started, so the page never
// records an unprinted cheque as printed nor tells of a window that did not open.
constexpr const char* kViewerFailed = "Failed to open PDF with the system viewer: ";
constexpr const char* kDialogFailed = "Failed to open the print dialog: ";
constexpr const char* kPreviewFailed = "Failed to open PDF preview: ";
constexpr const char* kPrintFailed = "Failed to print: ";
// The document reached the server, which did not confirm the job: it may still print.
constexpr const char* kPrintUnconfirmed = "Print not confirmed: ";

}  // namespace

PrintingSetup system_printing_setup() {
  PrintingSetup setup;
  setup.temp_folder = os::private_temp_folder;
  setup.engine_image = ENGINE_IMAGE;
  return setup;
}

std::string unprinted_text(const std::string& answer) {
  const std::string head = std::string(kViewerAnswer) + kViewerReason;
  if (answer.rfind(head, 0) != 0) return answer;
  return "The printer did not take it: " + answer.substr(head.size()) +
         " The cheque is open in the system viewer, and it is not recorded as printed.";
}

int open_with_shell(const std::string& viewer, const std::string& path) {
  return os::start_detached({viewer, {path}});
}

std::vector<std::string> printer_names_from_output(std::string_view bytes) {
  LineReader reader{decode_utf8(bytes)};
  return collect_printer_names(reader);
}

SystemCommandBodies::SystemCommandBodies(PrintingSetup setup) : setup_(std::move(setup)) {}

std::vector<std::string> SystemCommandBodies::get_system_printers() {
  auto run = os::run_and_capture({setup_.lister, {"-e"}}, setup_.listing_bound);
  if (!run.ok() || run.value().timed_out) return {};
  // The exit status and standard error say nothing the names do not.
  return printer_names_from_output(run.value().out);
}

BodyResult SystemCommandBodies::print_pdf_direct(std::vector<std::uint8_t> bytes,
                                                 std::optional<std::string> printer_name,
                                                 std::optional<double> page_width_mm,
                                                 std::optional<double> page_height_mm) {
  // Whatever the page is answered instead of a print is also written down, with the printer: the
  // page may be gone (its window closed) by the time the answer comes.
  const auto not_printed = [&](BodyResult answer) {
    setup_.log("direct print on " + printer_for_log(printer_name) + " did not print: " + answer.text);
    return answer;
  };
  auto folder = print_folder();
  if (!folder.ok()) return not_printed(BodyResult::failure(kPrintTexts.create + folder.problem));
  BodyResult pdf = write_temp_pdf(folder.path, kJobPrefix, bytes, kPrintTexts, setup_.io);
  if (!pdf.ok) return not_printed(pdf);
  const std::string& path = pdf.text;

  auto engine = ensure_print_engine(folder.path, setup_.engine_image, setup_.io);
  // The viewer is no way round a full disk: the user frees space and prints again.
  if (!engine && engine.error() == ENOSPC) return not_printed(BodyResult::failure(kPrintFailed + print_folder_full(folder.path)));
  std::string fallback_reason = engine ? "" : engine_unusable(join_path(folder.path, kEngineFileName), engine.error());
  std::string said;  // the engine's own words on why it did not print
  if (engine) {
    std::string paper = paper_setting(page_width_mm, page_height_mm);
    std::vector<std::string> args;
    if (is_default_printer(printer_name))
      args = {"-print-to-default", "-silent", "-print-settings", paper, path};
    else
      args = {"-print-to", *printer_name, "-silent", "-print-settings", paper, path};
    // No bound here: the engine bounds its own calls to CUPS.
    auto run = os::run_and_capture({engine.value(), std::move(args)});
    said = run ? engine_message(run.value().err, "") : "";
    fallback_reason = engine_outcome(run, said);
    if (run && run.value().succeeded()) {
      // A print that went through may still carry a warning (a forwarding queue whose far server
      // may print more copies): it is written down.
      if (!said.empty()) setup_.log("direct print on " + printer_for_log(printer_name) + ": " + said);
      return BodyResult::success(kPrinted);
    }
    // The viewer is no way round a print server that does not answer: the cheque is not printed,
    // and the page must not record it as dispatched.
    if (run && run.value().exited && run.value().exit_code == engine::kExitServerSilent)
      return not_printed(
          BodyResult::failure(kPrintFailed + engine_message(run.value().err, engine::silent_server_message(""))));
    // Nor round a job that may print: the page must neither record it nor have it printed again.
    if (run && run.value().exited && run.value().exit_code == engine::kExitUnconfirmed)
      return not_printed(
          BodyResult::failure(kPrintUnconfirmed + engine_message(run.value().err, engine::unconfirmed_job_message(""))));
  }

  setup_.log("direct print on " + printer_for_log(printer_name) + " went to the system viewer: " + fallback_reason);
  if (int err = open_with_shell(setup_.viewer, path))
    return not_printed(BodyResult::failure(kViewerFailed + os::error_detail(err)));
  // The page asks the user whether it printed from the viewer; it needs to say why it is there.
  return BodyResult::success(std::string(kDispatched) + kViewerReason + (said.empty() ? fallback_reason : said));
}

BodyResult SystemCommandBodies::print_pdf_dialog(std::vector<std::uint8_t> bytes, std::optional<double> page_width_mm,
                                                 std::optional<double> page_height_mm, PageEventSender events) {
  auto folder = print_folder();
  if (!folder.ok()) return BodyResult::failure(kPrintTexts.create + folder.problem);
  BodyResult pdf = write_temp_pdf(folder.path, kDialogPrefix, bytes, kPrintTexts, setup_.io);
  if (!pdf.ok) return pdf;

  auto engine = ensure_print_engine(folder.path, setup_.engine_image, setup_.io);
  if (!engine) return preview_in(folder.path, bytes);

  std::string paper = paper_setting(page_width_mm, page_height_mm);
  // The dialog stays open as long as the user likes: its end is told to the page as an event, and
  // this command (and the queue behind it) does not wait for it.
  auto closed = [log = setup_.log, events = std::move(events), file = pdf.text](const os::Finished& end) {
    const DialogOutcome outcome = dialog_outcome(end);
    const bool cancelled = end.exited && end.exit_code == engine::kExitCancelled;
    if (outcome.outcome != "printed" && !cancelled)
      log("the print dialog for " + file + " ended: " + engine_outcome(end, engine_message(end.err, "")));
    if (events) {
      events(kDialogClosedEvent,
             {{"outcome", outcome.outcome}, {"printer", outcome.printer}, {"message", outcome.message}});
    }
  };
  if (int err = os::start_detached({engine.value(), {"-print-dialog", "-print-settings", paper, pdf.text}},
                                   std::move(closed)))
    return BodyResult::failure(kDialogFailed + os::error_detail(err));
  return BodyResult::success(kDialogOpened);
}

BodyResult SystemCommandBodies::open_pdf_preview(std::vector<std::uint8_t> bytes) {
  auto folder = print_folder();
  if (!folder.ok()) return BodyResult::failure(kPreviewTexts.create + folder.problem);
  return preview_in(folder.path, bytes);
}

FolderSpace SystemCommandBodies::data_folder_space(std::optional<double> needed_bytes) {
  const std::string folder = repair_utf8(setup_.data_folder.string());
  if (folder.empty()) return {false, folder, 0, "the data folder is not known here"};
  const auto room = setup_.free_bytes(setup_.data_folder);
  if (!room) return {false, folder, 0, "Failed to read the free space of " + folder + ": " + os::error_detail(room.error())};
  // The page does not store a change it has no room for; the log keeps what it was told.
  if (needed_bytes && static_cast<double>(room.value()) < *needed_bytes) {
    setup_.log("the disk that holds " + folder + " has " + std::to_string(room.value()) + " bytes free, " +
               std::to_string(static_cast<std::uint64_t>(*needed_bytes)) + " are needed: the page's change is not stored");
  }
  return {true, folder, room.value(), {}};
}

std::optional<std::string> SystemCommandBodies::print_begun(const PrintNote& note,
                                                            const std::optional<std::string>& printer) {
  if (!setup_.journal) return std::nullopt;
  const std::string why = setup_.journal->begun({note.id, note.cheque, printer.value_or(""), iso_utc_now(), {}, false});
  if (why.empty()) return std::nullopt;
  // Nothing would keep the answer: a cheque printed now might never reach the register.
  const std::string text = kPrintFailed + ("the print could not be noted in the data folder " +
                                           repair_utf8(setup_.data_folder.string()) + " (" + why +
                                           "), so nothing was sent to the printer. Free some space there, then print again.");
  setup_.log("direct print on " + printer_for_log(printer) + " did not print: " + text);
  return text;
}

void SystemCommandBodies::print_answered(const PrintNote& note, const BodyResult& result) {
  if (setup_.journal) setup_.journal->answered(note.id, result.ok && result.text == kPrinted);
}

nlohmann::json SystemCommandBodies::unsettled_prints() {
  nlohmann::json list = nlohmann::json::array();
  if (setup_.journal)
    for (const auto& entry : setup_.journal->unsettled()) list.push_back(to_json(entry));
  return list;
}

void SystemCommandBodies::print_settled(const std::string& id) {
  if (setup_.journal) setup_.journal->settled(id);
}

BodyResult SystemCommandBodies::preview_in(const std::string& folder, std::span<const std::uint8_t> bytes) {
  BodyResult pdf = write_temp_pdf(folder, kPreviewPrefix, bytes, kPreviewTexts, setup_.io);
  if (!pdf.ok) return pdf;

  int viewer_err = open_with_shell(setup_.viewer, pdf.text);
  if (viewer_err == 0) return BodyResult::success(kPreviewOpened);
  // Only when the viewer cannot be started at all does the engine show the file itself.
  auto engine = ensure_print_engine(folder, setup_.engine_image, setup_.io);
  if (engine && os::start_detached({engine.value(), {pdf.text}}, log_failed_window("the viewer for " + pdf.text)) == 0)
    return BodyResult::success(kPreviewOpened);
  return BodyResult::failure(kPreviewFailed + os::error_detail(viewer_err));
}

os::FolderResult SystemCommandBodies::print_folder() {
  os::FolderResult folder = setup_.temp_folder();
  if (!folder.note.empty()) setup_.log(folder.note);
  return folder;
}

std::function<void(const os::Finished&)> SystemCommandBodies::log_failed_window(std::string what) const {
  return [log = setup_.log, what = std::move(what)](const os::Finished& end) {
    if (!end.succeeded()) log(what + " ended: " + engine_outcome(end, engine_message(end.err, "")));
  };
}

}  // namespace vantrel::printing
