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

// The length of the well-formed UTF-8 sequence at the start of `text`, 0 when there is none.
std::size_t sequence_length(std::string_view text, char32_t& code) {
  const auto b0 = static_cast<unsigned char>(text[0]);
  std::size_t n = b0 < 0x80 ? 1 : (b0 >= 0xC2 && b0 <= 0xDF) ? 2 : (b0 >= 0xE0 && b0 <= 0xEF) ? 3
                : (b0 >= 0xF0 && b0 <= 0xF4) ? 4 : 0;
  if (n == 0 || n > text.size()) return 0;
  code = n == 1 ? b0 : n == 2 ? b0 & 0x1F : n == 3 ? b0 & 0x0F : b0 & 0x07;
  for (std::size_t i = 1; i < n; ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if ((b & 0xC0) != 0x80) return 0;
    code = (code << 6) | (b & 0x3F);
  }
  const char32_t least = n == 1 ? 0 : n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return n;
}

// Text from outside (a printer name the page sent, a web view's message) must not end the
// record, nor reach a terminal as a control sequence, nor look like a line break to a reader
// that knows Unicode (NEL, the line and paragraph separators): one record stays one line.
// A byte that is not part of well-formed UTF-8 is escaped too, since a Latin-1 reader would take
// 0x85 for NEL and 0x9B for CSI.
void append_escaped(std::string& line, std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  while (!text.empty()) {
    char32_t code = 0;
    const std::size_t n = sequence_length(text, code);
    if (n == 0) {
      const auto byte = static_cast<unsigned char>(text[0]);
      line += "\\x";
      line += hex[byte >> 4];
      line += hex[byte & 0xF];
      text.remove_prefix(1);
      continue;
    }
    if (code == '\n') {
      line += "\\n";
    } else if (code < 0x20 || code == 0x7F) {
      line += "\\x";
      line += hex[code >> 4];
      line += hex[code & 0xF];
    } else if ((code >= 0x80 && code <= 0x9F) || code == 0x2028 || code == 0x2029) {
      line += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) line += hex[(code >> shift) & 0xF];
    } else {
      line.append(text.substr(0, n));
    }
    text.remove_prefix(n);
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
