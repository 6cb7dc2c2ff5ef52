/*
 * Feeds GLib structured-log records into log_record: write_record takes the domain and message
 * fields from each record, level_of maps GLib flags to LogLevel, and install_glib_log_writer
 * registers write_record.
 */
#include "glib_writer.h"

#include <string_view>

#include <glib.h>

#include "logger.h"

namespace vantrel {
namespace {

LogLevel level_of(GLogLevelFlags flags) {
  if (flags & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL)) return LogLevel::error;
  if (flags & G_LOG_LEVEL_WARNING) return LogLevel::warn;
  if (flags & (G_LOG_LEVEL_MESSAGE | G_LOG_LEVEL_INFO)) return LogLevel::info;
  return LogLevel::debug;
}

std::string_view field_text(const GLogField& f) {
  if (!f.value) return {};
  // A negative length marks a NUL-terminated value, so the view ends at the first NUL.
  if (f.length < 0) return static_cast<const char*>(f.value);
  return {static_cast<const char*>(f.value), static_cast<std::size_t>(f.length)};
}

GLogWriterOutput write_record(GLogLevelFlags flags, const GLogField* fields, gsize n, gpointer) {
  // Before install_logger runs, records go to GLib's default writer instead of being dropped.
  if (!logger_installed()) return g_log_writer_default(flags, fields, n, nullptr);
  std::string_view target = "vantrel", message;
  for (gsize i = 0; i < n; ++i) {
    std::string_view key = fields[i].key;
    if (key == "GLIB_DOMAIN") target = field_text(fields[i]);
    else if (key == "MESSAGE") message = field_text(fields[i]);
  }
  log_record(target, level_of(flags), message);
  return G_LOG_WRITER_HANDLED;
}

}  // namespace

void install_glib_log_writer() { g_log_set_writer_func(write_record, nullptr, nullptr); }

}  // namespace vantrel
