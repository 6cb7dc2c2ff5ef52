#pragma once
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

enum class LogLevel { error, warn, info, debug };

std::string_view level_name(LogLevel level);

// One record as a line: "[YYYY-MM-DD][HH:MM:SS][target][LEVEL] message\n", time in UTC.
// Control characters of the target and the message are escaped (a line feed as "\n", any other
// C0 control or DEL as "\xNN", a C1 control, U+2028 and U+2029 as "\uNNNN"), and so is each byte
// that is not well-formed UTF-8 ("\xNN"), so the record stays one line for any reader.
std::string format_log_line(std::time_t utc, std::string_view target, LogLevel level,
                            std::string_view message);

}  // namespace vantrel
