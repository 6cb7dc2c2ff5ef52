#pragma once
// The process-wide application log: standard output first, then the bounded file.
#include <filesystem>
#include <memory>
#include <string_view>

#include "log_file.h"
#include "log_line.h"

namespace vantrel {

// Opens the log file (creating its folder) and installs the logger at level Info.
// Throws std::runtime_error with a one-line reason when the file cannot be set up.
void install_logger(const std::filesystem::path& log_file);

bool logger_installed();

// Any thread. Records below Info are dropped before they are formatted. A line that cannot
// reach the file is reported on standard error; the next record tries the file again.
void log_record(std::string_view target, LogLevel level, std::string_view message);

}  // namespace vantrel
