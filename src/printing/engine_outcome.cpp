#include "engine_outcome.h"

#include <cerrno>

#include "logger.h"
#include "print_files.h"
#include "utf8.h"

namespace vantrel::printing {

std::string engine_outcome(const os::Result<os::Finished>& run, std::string_view message) {
  if (!run) return "the engine could not be started: " + os::error_detail(run.error());
  const os::Finished& f = run.value();
  std::string said = message.empty() ? std::string() : ": " + std::string(message);
  if (f.exited) return "the engine ended with exit code " + std::to_string(f.exit_code) + said;
  if (f.signal) return "the engine was ended by signal " + std::to_string(f.signal) + said;
  return "the engine's end could not be learnt" + said;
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
  if (is_default_printer(printer_name)) return "the default printer";
  // A name is the page's text and may hold any bytes; the log is UTF-8.
  return "\"" + repair_utf8(*printer_name) + "\"";
}

void log_print_warning(const std::string& message) { log_record("vantrel::printing", LogLevel::warn, message); }

}  // namespace vantrel::printing
