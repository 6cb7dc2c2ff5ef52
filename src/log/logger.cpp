#include "logger.h"

#include <atomic>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <stdexcept>

namespace vantrel {
namespace {

struct Logger {
  explicit Logger(const std::filesystem::path& p) : file(p) {}
  std::mutex lock;  // one record at a time, so lines never interleave
  LogFile file;
};

std::atomic<Logger*> g_logger{nullptr};

}  // namespace

void install_logger(const std::filesystem::path& log_file) {
  auto logger = std::make_unique<Logger>(log_file);
  std::string error;
  if (!logger->file.open_at_start(error)) throw std::runtime_error(error);
  // Installed once for the life of the process; never freed, as records may come late.
  g_logger.store(logger.release());
}

bool logger_installed() { return g_logger.load() != nullptr; }

void log_record(std::string_view target, LogLevel level, std::string_view message) {
  Logger* logger = g_logger.load();
  if (!logger || level == LogLevel::debug) return;
  std::string line = format_log_line(std::time(nullptr), target, level, message);
  std::lock_guard guard(logger->lock);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
  std::string error;
  if (!logger->file.write_line(line, error)) {
    std::fprintf(stderr, "log: %s; record: %.*s", error.c_str(), static_cast<int>(line.size()),
                 line.data());
  }
}

}  // namespace vantrel
