#pragma once
// From the listing program's standard output to the printer names: UTF-8 decoding with one
// U+FFFD per maximal ill-formed subpart, then one trimmed name per non-blank line.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "utf8.h"

namespace vantrel::printing {

using vantrel::decode_utf8;
using vantrel::encode_utf8;

// The Unicode White_Space property.
bool is_white_space(char32_t c);

struct LineReader {
  std::u32string text;
  std::size_t next = 0;  // where the next line begins
  bool ended = false;
};

// The next line that is not blank once trimmed, trimmed; nothing at the end, and ever after.
std::optional<std::string> next_printer_name(LineReader& reader);
std::vector<std::string> collect_printer_names(LineReader& reader);

}  // namespace vantrel::printing
