#pragma once
// How a run of the print engine ended, in words for the application log.
#include <optional>
#include <string>
#include <string_view>

#include "os_error.h"
#include "process.h"

namespace vantrel::printing {

// "the engine ended with exit code 4: the printer refused the job: ...", "the engine could not be
// started: ..." or "the engine was ended by signal 9"; `message` is what the engine said of it, if
// anything.
std::string engine_outcome(const os::Result<os::Finished>& run, std::string_view message);

// The engine's last message line on standard error, without its prefix (`otherwise` when there is
// none): what it has to say about its failure. Valid UTF-8.
std::string engine_message(std::string_view err, std::string_view otherwise);

// How the engine's print dialog ended, as the page is told: whether the cheque printed, on which
// printer, and the words for its status line.
struct DialogOutcome {
  std::string outcome;  // "printed", "not_printed" or "not_known"
  std::string printer;  // printed: the printer chosen in the dialog
  std::string message;
  bool operator==(const DialogOutcome&) const = default;
};
DialogOutcome dialog_outcome(const os::Finished& end);

// Why the engine file at `path` cannot be run, from the errno ensure_print_engine answered.
std::string engine_unusable(const std::string& path, int err);

// What a direct print answers after "Failed to print: " when the engine cannot be written into
// `folder` for a full disk (ENOSPC named): the user frees space there and prints again.
std::string print_folder_full(const std::string& folder);

// The printer as a log line names it: quoted, or "the default printer" for a name that asks for it.
std::string printer_for_log(const std::optional<std::string>& printer_name);

// The application's log, where the print commands say what the page is not told.
void log_print_warning(const std::string& message);

}  // namespace vantrel::printing
