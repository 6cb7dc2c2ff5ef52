#include "log_line.h"

#include <cstdio>

namespace vantrel {

std::string_view level_name(LogLevel level) {
  switch (level) {
    case LogLevel::error: return "ERROR";
    case LogLevel::warn: return "WARN";
    case LogLevel::info: return "INFO";
    case LogLevel::debug: return "DEBUG";
  }
  return "INFO";
}

namespace {

// Text from outside (a printer name the page sent, a web view's message) must not end the
// record or reach a terminal as a control sequence: one record stays one line.
void append_escaped(std::string& line, std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\n') {
      line += "\\n";
    } else if (byte < 0x20 || byte == 0x7F) {
      line += "\\x";
      line += hex[byte >> 4];
      line += hex[byte & 0xF];
    } else {
      line += c;
    }
  }
}

}  // namespace

std::string format_log_line(std::time_t utc, std::string_view target, LogLevel level,
                            std::string_view message) {
  std::tm tm{};
  gmtime_r(&utc, &tm);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "[%04d-%02d-%02d][%02d:%02d:%02d]", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  std::string line = stamp;
  line.reserve(line.size() + target.size() + message.size() + 12);
  line += '[';
  append_escaped(line, target);
  line += "][";
  line += level_name(level);
  line += "] ";
  append_escaped(line, message);
  line += '\n';
  return line;
}

}  // namespace vantrel
