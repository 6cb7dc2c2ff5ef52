/*
 * Turns the ways a print engine run can end into text: engine_outcome for the log, engine_message
 * for the engine's own last word on standard error, dialog_outcome for the page after the print
 * dialog, and fixed texts for an unusable engine file, a full disk and a printer name. Text taken
 * from standard error is cut to 500 bytes and passed through repair_utf8.
 */
#include "engine_outcome.h"

#include <cerrno>

#include "engine_args.h"
#include "logger.h"
#include "print_files.h"
#include "utf8.h"

namespace vantrel::printing {

// A start failure comes first, then an exit code, then a signal; a Finished with neither an exit
// nor a signal gets the last, unknown answer.
std::string engine_outcome(const os::Result<os::Finished>& run, std::string_view message) {
  if (!run) return "the engine could not be started: " + os::error_detail(run.error());
  const os::Finished& f = run.value();
  std::string said = message.empty() ? std::string() : ": " + std::string(message);
  if (f.exited) return "the engine ended with exit code " + std::to_string(f.exit_code) + said;
  if (f.signal) return "the engine was ended by signal " + std::to_string(f.signal) + said;
  return "the engine's end could not be learnt" + said;
}

namespace {

std::string last_line_after(std::string_view err, std::string_view prefix, std::string_view otherwise) {
  std::string_view found = otherwise;
  while (!err.empty()) {
    const auto end = err.find('\n');
    const std::string_view line = err.substr(0, end);
    // Only a line with text after the prefix counts, and a later one replaces an earlier, so the
    // last wins: with prefix "P: " and "P: a\nP: \nP: b" the bare second line is skipped and the
    // answer is "b".
    if (line.substr(0, prefix.size()) == prefix && line.size() > prefix.size()) found = line.substr(prefix.size());
    err = end == std::string_view::npos ? std::string_view{} : err.substr(end + 1);
  }
  // A server or printer name may hold any bytes; the answers are JSON text.
  return repair_utf8(found.substr(0, 500));
}

}  // namespace

std::string engine_message(std::string_view err, std::string_view otherwise) {
  return last_line_after(err, engine::kEngineMessagePrefix, otherwise);
}

DialogOutcome dialog_outcome(const os::Finished& end) {
  if (end.exited && end.exit_code == engine::kExitOk) {
    // The printer is the text of the last line after kPrintedOnPrefix, empty when the engine named
    // none.
    std::string printer = last_line_after(end.err, engine::kPrintedOnPrefix, "");
    return {"printed", printer,
            printer.empty() ? "Cheque printed from the print dialog." : "Cheque printed from the print dialog on " + printer + "."};
  }
  if (end.exited && end.exit_code == engine::kExitCancelled)
    return {"not_printed", "", "Print dialog cancelled: the cheque was not printed."};
  if (end.exited) {
    // Any other exit code gives the engine's own message or, without one, a sentence naming the
    // exit code.
    std::string why = engine_message(end.err, "the print engine ended with exit code " + std::to_string(end.exit_code) + ".");
    return {"not_printed", "", "The print dialog did not print the cheque: " + why};
  }
  // Ended from outside, perhaps with its job on its way: only the printer's queue can tell.
  return {"not_known", "",
          "The print dialog ended before it said whether the cheque printed (" + engine_outcome(end, "") +
              "). Check the printer's queue before printing again."};
}

std::string engine_unusable(const std::string& path, int err) {
  if (err == EPERM) return "the engine file " + path + " is a link or another user's file that could not be replaced, which is never run";
  return "the engine file " + path + " cannot be used: " + os::error_detail(err);
}

std::string print_folder_full(const std::string& folder) {
  return "the disk that holds the print folder " + folder + " is full (" + os::error_detail(ENOSPC) +
         "): the print engine cannot be written there. Free some space on it, then print again.";
}

std::string printer_for_log(const std::optional<std::string>& printer_name) {
  // is_default_printer is true when there is no name at all, so the dereference below only meets a
  // name.
  if (is_default_printer(printer_name)) return "the default printer";
  // A name is the page's text and may hold any bytes; the log is UTF-8.
  return "\"" + repair_utf8(*printer_name) + "\"";
}

void log_print_warning(const std::string& message) { log_record("vantrel::printing", LogLevel::warn, message); }

}  // namespace vantrel::printing
